#pragma once

#include <QString>

class QMimeData;

// Every credential field copied to the clipboard goes through here, marked
// as a secret so that clipboard managers and the system's clipboard history
// leave it out.
namespace credentials {

// The text plus the platform's "do not keep" markers.
QMimeData* secretMimeData(const QString& text);
void copySecret(const QString& text);

}  // namespace credentials
