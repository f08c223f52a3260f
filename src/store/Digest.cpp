#include "Digest.h"

#include <QByteArray>
#include <QCryptographicHash>

namespace store {

QString md5Text(const QString& text) {
    // Only the first N bytes of the 2N-byte UTF-16LE form are digested: every
    // stored account id, hash and key depends on this, so it stays as it is.
    const qsizetype n = text.size();
    QByteArray littleEndian(2 * n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t unit = text[i].unicode();
        littleEndian[2 * i] = char(unit & 0xFF);
        littleEndian[2 * i + 1] = char(unit >> 8);
    }
    const QByteArray digest =
        QCryptographicHash::hash(QByteArrayView(littleEndian.constData(), n), QCryptographicHash::Md5);
    return QString::fromLatin1(digest.toHex());
}

QString accountId(const QString& userName) { return md5Text(md5Text(userName)); }

QString passwordHash(const QString& password) { return md5Text(md5Text(password)); }

QString sessionKey(const QString& userName, const QString& password) {
    return md5Text(userName + passwordHash(password));
}

}  // namespace store
