/*
 * Builds the title and text shown after a copy to the clipboard. whenCleared rounds the delay up
 * to whole seconds and words a non-positive result as clearing at log-off. announceRowPasswordCopy
 * reuses that same clause, capitalised, inside its own sentence.
 */
#include "core/CopyAnnouncement.h"

namespace core {

QString copiedFieldName(CopiedField field) {
    switch (field) {
    case CopiedField::Username: return QStringLiteral("Username");
    case CopiedField::Password: return QStringLiteral("Password");
    case CopiedField::Url: return QStringLiteral("Website URL");
    case CopiedField::Description: return QStringLiteral("Description");
    }
    // Reached only for a value outside the four enumerators, which gives an empty name.
    return {};
}

namespace {

QString whenCleared(std::chrono::milliseconds clearDelay) {
    // Rounding up means 1500 ms reads "2 s" and 1 ms reads "1 s"; zero or a negative delay gives 0
    // or less and takes the log-off wording.
    const qint64 seconds = std::chrono::ceil<std::chrono::seconds>(clearDelay).count();
    return seconds > 0 ? QStringLiteral("it will be cleared in %1 s").arg(seconds)
                       : QStringLiteral("it will be cleared when you log off");
}

}  // namespace

CopyAnnouncement announceCopy(CopiedField field, std::chrono::milliseconds clearDelay) {
    const QString name = copiedFieldName(field);
    return {name + QStringLiteral(" copy"), name + QStringLiteral(" copied; ") + whenCleared(clearDelay)};
}

CopyAnnouncement announceRowPasswordCopy(std::chrono::milliseconds clearDelay) {
    QString when = whenCleared(clearDelay);
    // Both wordings start with "it", so the first character always exists: "it will…" becomes "It
    // will…".
    when[0] = when[0].toUpper();
    return {QStringLiteral("Password copy"),
            QStringLiteral("Password successfully copied to the clipboard ! ") + when + QLatin1Char('.')};
}

QString clipboardClearedText() { return QStringLiteral("The copied text was cleared from the clipboard."); }

}  // namespace core
