#pragma once

#include <QList>
#include <QUrl>

namespace ui {

// Hands a web address to the desktop's default browser.
void openInBrowser(const QUrl& address);

// Tests never start a browser: while capturing is on, the addresses are
// recorded instead.
namespace testing {
void setBrowserCapture(bool on);
QList<QUrl> takeOpenedAddresses();
}  // namespace testing

}  // namespace ui
