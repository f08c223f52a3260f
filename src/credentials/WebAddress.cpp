/*
 * Turns a stored address into a browser address, accepting only http and https URLs with a host.
 */
#include "credentials/WebAddress.h"

#include "store/Text.h"

#include <QRegularExpression>

namespace credentials {

namespace {

// "name:" starts a scheme unless what follows is a port ("example.com:8080").
bool hasScheme(const QString& address) {
    // The lookahead rejects a colon followed only by digits and then a slash, ?, # or the end, so
    // "host:8080/x" counts as having no scheme.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(?!\\d+(?:[/?#]|$))"));
    return scheme.match(address).hasMatch();
}

}  // namespace

BrowserAddress browserAddress(const QString& stored) {
    const QString address = store::trimmed(stored);
    if (address.isEmpty()) return {};
    const QUrl url(hasScheme(address) ? address : QStringLiteral("https://") + address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https");
    if (!url.isValid() || !web || url.host().isEmpty()) return {BrowserAddress::Kind::Refused, {}};
    return {BrowserAddress::Kind::Web, url};
}

}  // namespace credentials
