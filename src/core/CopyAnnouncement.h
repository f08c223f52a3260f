#pragma once

#include <QString>
#include <chrono>

namespace core {

// The fields of a credential that can be copied to the clipboard.
enum class CopiedField { Username, Password, Url, Description };

// The field as the Copy menu names it ("Password", "Website URL", ...).
QString copiedFieldName(CopiedField field);

// What a copy tells the person: what was copied and when the clipboard
// lets go of it, "Password copied; it will be cleared in 10 s".
struct CopyAnnouncement {
    QString title;
    QString text;
};

// A zero delay means the copy stays until log-off or the end of the program.
CopyAnnouncement announceCopy(CopiedField field, std::chrono::milliseconds clearDelay);

// A double click or Enter on a row keeps the words it always had, and adds
// when the clipboard lets go: "Password successfully copied to the
// clipboard ! It will be cleared in 10 s."
CopyAnnouncement announceRowPasswordCopy(std::chrono::milliseconds clearDelay);

// What is said once the guard has taken the copy off the clipboard.
QString clipboardClearedText();

}  // namespace core
