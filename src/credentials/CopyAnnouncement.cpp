/*
 * Builds a copy notice's title and text from the field's name and the clipboard's clear delay.
 */
#include "credentials/CopyAnnouncement.h"

namespace credentials {

CopyAnnouncement announceCopy(const QString& field, std::chrono::milliseconds clearDelay) {
    // The delay is rounded up, so 1500 ms reads as 2 s. Any delay of zero or less gets the log-off
    // wording.
    const qint64 seconds = std::chrono::ceil<std::chrono::seconds>(clearDelay).count();
    const QString when = seconds > 0 ? QStringLiteral("it will be cleared in %1 s").arg(seconds)
                                     : QStringLiteral("it will be cleared when you log off");
    return {field + QStringLiteral(" copy"), field + QStringLiteral(" copied; ") + when};
}

}  // namespace credentials
