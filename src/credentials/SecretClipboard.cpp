/*
 * Hands every copied credential field to the single clipboard guard.
 */
#include "credentials/SecretClipboard.h"

#include "clipboard/ClipboardGuard.h"

namespace credentials {

void copySecret(const QString& text) { clipboard::ClipboardGuard::instance().copy(text); }

}  // namespace credentials
