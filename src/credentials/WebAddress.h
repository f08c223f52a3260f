#pragma once

#include <QString>
#include <QUrl>

namespace credentials {

// What "Open address" makes of a stored address. Only web pages are handed
// to the browser: a local file or another scheme could run or reveal
// something on this machine, so those are refused outright.
struct BrowserAddress {
    enum class Kind { Empty, Web, Refused };
    Kind kind = Kind::Empty;
    QUrl url;  // set for Web
};

// "https://" is put in front of an address without a scheme.
BrowserAddress browserAddress(const QString& stored);

}  // namespace credentials
