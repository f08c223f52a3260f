#include "core/CopyAnnouncement.h"

namespace core {

QString copiedFieldName(CopiedField field) {
    switch (field) {
    case CopiedField::Username: return QStringLiteral("Username");
    case CopiedField::Password: return QStringLiteral("Password");
    case CopiedField::Url: return QStringLiteral("Website URL");
    case CopiedField::Description: return QStringLiteral("Description");
    }
    return {};
}

CopyAnnouncement announceCopy(CopiedField field, std::chrono::milliseconds clearDelay) {
    const QString name = copiedFieldName(field);
    const qint64 seconds = std::chrono::ceil<std::chrono::seconds>(clearDelay).count();
    const QString when = seconds > 0 ? QStringLiteral("it will be cleared in %1 s").arg(seconds)
                                     : QStringLiteral("it will be cleared when you log off");
    return {name + QStringLiteral(" copy"), name + QStringLiteral(" copied; ") + when};
}

QString clipboardClearedText() { return QStringLiteral("The copied text was cleared from the clipboard."); }

}  // namespace core
