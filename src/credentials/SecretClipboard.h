#pragma once

#include <QString>

// Every credential field copied to the clipboard goes through here: marked
// as a secret, and taken off again by the clipboard guard.
namespace credentials {

void copySecret(const QString& text);

}  // namespace credentials
