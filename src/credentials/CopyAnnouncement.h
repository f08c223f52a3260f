#pragma once

#include <QString>
#include <chrono>

namespace credentials {

// What a copy tells the person: what was copied and when the clipboard
// lets go of it, "Password copied; it will be cleared in 10 s".
struct CopyAnnouncement {
    QString title;
    QString text;
};

// `field` as the Copy menu names it ("Password", "Username", ...); a zero
// delay means the copy stays until log-off or the end of the program.
CopyAnnouncement announceCopy(const QString& field, std::chrono::milliseconds clearDelay);

}  // namespace credentials
