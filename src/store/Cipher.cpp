#include "Cipher.h"

#include "AnsiCodePage.h"
#include "CipherDetail.h"
#include "Session.h"

#include <array>
#include <utility>

namespace store {

namespace {

constexpr char kUpperHexDigits[] = "0123456789ABCDEF";

// -1 for anything but 0-9, A-F and, when allowed, a-f.
int hexValue(QChar c, bool lowerCaseAllowed) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    if (lowerCaseAllowed && u >= u'a' && u <= u'f') return u - u'a' + 10;
    return -1;
}

void appendHexByte(QString& out, unsigned char b) {
    out += QChar(kUpperHexDigits[b >> 4]);
    out += QChar(kUpperHexDigits[b & 0x0F]);
}

QByteArray cipherKey(const QByteArray& key) { return key.left(256); }

}  // namespace

ConversionError::ConversionError(const QString& offendingText)
    : std::runtime_error(QStringLiteral("'%1' is not a valid integer value").arg(offendingText).toStdString()) {}

namespace detail {

QByteArray rc4Transform(const QByteArray& data, const QByteArray& key) {
    const QByteArray k = cipherKey(key);
    if (k.isEmpty()) return data;

    std::array<unsigned char, 256> s{};
    for (int i = 0; i < 256; ++i) s[size_t(i)] = static_cast<unsigned char>(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[size_t(i)] + static_cast<unsigned char>(k[i % k.size()])) & 0xFF;
        std::swap(s[size_t(i)], s[size_t(j)]);
    }

    QByteArray out(data.size(), Qt::Uninitialized);
    int i = 0;
    int j = 0;
    for (qsizetype n = 0; n < data.size(); ++n) {
        i = (i + 1) & 0xFF;
        j = (j + s[size_t(i)]) & 0xFF;
        std::swap(s[size_t(i)], s[size_t(j)]);
        const unsigned char stream = s[size_t((s[size_t(i)] + s[size_t(j)]) & 0xFF)];
        out[n] = char(static_cast<unsigned char>(data[n]) ^ stream);
    }
    return out;
}

}  // namespace detail

QString percentHexEncode(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size() * 3);
    for (const char b : bytes) {
        out += u'%';
        appendHexByte(out, static_cast<unsigned char>(b));
    }
    return out;
}

QByteArray percentHexDecode(const QString& text) {
    // The first character of each triple is never looked at, and one or two
    // characters left over at the end are ignored.
    QByteArray bytes(text.size() / 3, Qt::Uninitialized);
    for (qsizetype k = 0; k < bytes.size(); ++k) {
        const QChar high = text[3 * k + 1];
        const QChar low = text[3 * k + 2];
        const int h = hexValue(high, true);
        const int l = hexValue(low, true);
        if (h < 0 || l < 0) throw ConversionError(QStringLiteral("$") + high + low);
        bytes[k] = char(h * 16 + l);
    }
    return bytes;
}

QString hexEncode(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size() * 2);
    for (const char b : bytes) appendHexByte(out, static_cast<unsigned char>(b));
    return out;
}

QByteArray hexDecode(const QString& hexText) {
    if (hexText.size() % 2 != 0) return {};
    // Decoding stops at the first character that is not 0-9 or A-F; the bytes
    // it did not reach stay zero. Only damaged files hold such text.
    QByteArray bytes(hexText.size() / 2, '\0');
    for (qsizetype k = 0; k < bytes.size(); ++k) {
        const int h = hexValue(hexText[2 * k], false);
        const int l = hexValue(hexText[2 * k + 1], false);
        if (h < 0 || l < 0) break;
        bytes[k] = char(h * 16 + l);
    }
    return bytes;
}

QByteArray rc4Encrypt(const QByteArray& plainAnsi, const QByteArray& key) {
    if (key.isEmpty() || plainAnsi.isEmpty()) return {};
    const QByteArray percentHex = percentHexEncode(widen(plainAnsi).toUtf8()).toLatin1();
    return hexEncode(detail::rc4Transform(percentHex, key)).toLatin1();
}

QByteArray rc4Decrypt(const QByteArray& hexText, const QByteArray& key) {
    if (key.isEmpty() || hexText.isEmpty()) return {};
    const QByteArray cipherBytes = hexDecode(widen(hexText));
    const QByteArray percentHex = detail::rc4Transform(cipherBytes, key);
    return narrow(QString::fromUtf8(percentHexDecode(widen(percentHex))));
}

QString encryptWithKey(const QString& text, const QString& key) {
    return widen(rc4Encrypt(narrow(text), narrow(key)));
}

QString decryptWithKey(const QString& enciphered, const QString& key) {
    return widen(rc4Decrypt(narrow(enciphered), narrow(key)));
}

QString encryptText(const QString& text) { return encryptWithKey(text, Session::instance().key()); }

QString decryptText(const QString& enciphered) {
    return decryptWithKey(enciphered, Session::instance().key());
}

}  // namespace store
