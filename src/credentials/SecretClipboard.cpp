#include "credentials/SecretClipboard.h"

#include "ui/ClipboardGuard.h"

namespace credentials {

void copySecret(const QString& text) { ui::ClipboardGuard::instance().copy(text); }

}  // namespace credentials
