/*
 * Opens addresses in the desktop browser, or, while a test has capturing on, only appends them to
 * a list the test takes.
 */
#include "ui/WebBrowser.h"

#include <QDesktopServices>
#include <utility>

namespace ui {

namespace {
struct Capture {
    bool on = false;
    QList<QUrl> opened;
};
Capture& capture() {
    static Capture instance;
    return instance;
}
}  // namespace

void openInBrowser(const QUrl& address) {
    if (capture().on) {
        capture().opened << address;
        return;
    }
    QDesktopServices::openUrl(address);
}

namespace testing {
void setBrowserCapture(bool on) {
    // Turning capture on or off both drop whatever was recorded before.
    capture().on = on;
    capture().opened.clear();
}
QList<QUrl> takeOpenedAddresses() { return std::exchange(capture().opened, {}); }
}  // namespace testing

}  // namespace ui
