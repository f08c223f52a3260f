#include "Cipher.h"

#include "AnsiCodePage.h"
#include "CipherDetail.h"
#include "FieldCipher.h"
#include "HexDigits.h"
#include "Session.h"

#include <algorithm>
#include <utility>

namespace store {

namespace {

using detail::kUpperHexDigits;

void putHexByte(QChar*& out, unsigned char b) {
    *out++ = QChar(kUpperHexDigits[b >> 4]);
    *out++ = QChar(kUpperHexDigits[b & 0x0F]);
}

}  // namespace

ConversionError::ConversionError(const QString& offendingText)
    : std::runtime_error(QStringLiteral("'%1' is not a valid integer value").arg(offendingText).toStdString()) {}

namespace detail {

void throwNotPercentHex(QChar high, QChar low) { throw ConversionError(QStringLiteral("$") + high + low); }

Rc4Schedule scheduleRc4Key(QByteArrayView key) {
    const qsizetype length = std::min<qsizetype>(key.size(), 256);
    Rc4Schedule s{};
    for (int i = 0; i < 256; ++i) s[size_t(i)] = std::uint8_t(i);
    std::uint8_t j = 0;
    for (int i = 0; i < 256; ++i) {
        j = std::uint8_t(j + s[size_t(i)] + static_cast<std::uint8_t>(key[i % length]));
        std::swap(s[size_t(i)], s[j]);
    }
    return s;
}

QByteArray rc4Transform(const QByteArray& data, const QByteArray& key) {
    if (key.isEmpty()) return data;
    Rc4Stream stream(scheduleRc4Key(key));
    QByteArray out(data.size(), Qt::Uninitialized);
    for (qsizetype n = 0; n < data.size(); ++n) out[n] = char(static_cast<std::uint8_t>(data[n]) ^ stream.next());
    return out;
}

}  // namespace detail

QString percentHexEncode(const QByteArray& bytes) {
    QString out(bytes.size() * 3, Qt::Uninitialized);
    QChar* next = out.data();
    for (const char b : bytes) {
        *next++ = u'%';
        putHexByte(next, static_cast<unsigned char>(b));
    }
    return out;
}

QByteArray percentHexDecode(const QString& text) {
    // The first character of each triple is never looked at, and one or two
    // characters left over at the end are ignored.
    QByteArray bytes(text.size() / 3, Qt::Uninitialized);
    const QChar* in = text.constData();
    for (qsizetype k = 0; k < bytes.size(); ++k) bytes[k] = char(detail::percentHexByte(in[3 * k + 1], in[3 * k + 2]));
    return bytes;
}

QString hexEncode(const QByteArray& bytes) {
    QString out(bytes.size() * 2, Qt::Uninitialized);
    QChar* next = out.data();
    for (const char b : bytes) putHexByte(next, static_cast<unsigned char>(b));
    return out;
}

QByteArray hexDecode(const QString& hexText) {
    if (hexText.size() % 2 != 0) return {};
    // Decoding stops at the first character that is not 0-9 or A-F; the bytes
    // it did not reach stay zero. Only damaged files hold such text.
    QByteArray bytes(hexText.size() / 2, '\0');
    const QChar* in = hexText.constData();
    for (qsizetype k = 0; k < bytes.size(); ++k) {
        const int h = detail::upperHexValue(in[2 * k].unicode());
        const int l = detail::upperHexValue(in[2 * k + 1].unicode());
        if (h < 0 || l < 0) break;
        bytes[k] = char(h << 4 | l);
    }
    return bytes;
}

QByteArray rc4Encrypt(const QByteArray& plainAnsi, const QByteArray& key) {
    // Widened bytes are all in the code page, so the cipher's trip through
    // it leaves them as they are.
    return FieldCipher(widen(key)).encryptToAscii(widen(plainAnsi));
}

QByteArray rc4Decrypt(const QByteArray& hexText, const QByteArray& key) {
    return narrow(FieldCipher(widen(key)).decrypt(widen(hexText)));
}

QString encryptWithKey(const QString& text, const QString& key) { return FieldCipher(key).encrypt(text); }

QString decryptWithKey(const QString& enciphered, const QString& key) { return FieldCipher(key).decrypt(enciphered); }

QString encryptText(const QString& text) { return encryptWithKey(text, Session::instance().key()); }

QString decryptText(const QString& enciphered) {
    return decryptWithKey(enciphered, Session::instance().key());
}

}  // namespace store
