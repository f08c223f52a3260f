/*
 * Implements the floors' field cipher, an RC4 keystream over a percent-hex text, and the digest
 * helper the floors share. Each field is encoded as UTF-8 after characters outside Windows-1252
 * become '?'. Each byte is written as '%' and two uppercase hex digits; each of those characters
 * is XORed with the keystream and stored as two hex digits, so one plain byte takes six stored
 * characters. The key schedule is built once in the constructor; every encrypt or decrypt call
 * copies it into a fresh Stream, so each field starts the keystream from the same point.
 */
#include "FloorCipher.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <utility>

namespace bench::floor {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// Maps hex digit characters, upper or lower case, to their values and every other byte to -1.
constexpr std::array<std::int8_t, 256> makeNibbles() {
    std::array<std::int8_t, 256> t{};
    for (int c = 0; c < 256; ++c) t[size_t(c)] = -1;
    for (int c = 0; c < 10; ++c) t[size_t('0' + c)] = std::int8_t(c);
    for (int c = 0; c < 6; ++c) t[size_t('A' + c)] = t[size_t('a' + c)] = std::int8_t(10 + c);
    return t;
}
constexpr std::array<std::int8_t, 256> kNibble = makeNibbles();

// The characters Windows-1252 puts at 0x80..0x9F; whatever else lies
// outside Latin-1 becomes '?'.
constexpr char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Keeps ASCII, 0xA0..0xFF and the 32 listed characters; surrogates and everything else become '?',
// so every result fits in three UTF-8 bytes.
char16_t inCodePage(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
    for (const char16_t h : kCp1252High)
        if (h == c) return c;
    return u'?';
}

// The keystream generator: i is incremented before use and all arithmetic wraps at 256 through
// uint8_t.
struct Stream {
    std::array<std::uint8_t, 256> s;
    std::uint8_t i = 0, j = 0;
    std::uint8_t next() {
        j = std::uint8_t(j + s[++i]);
        std::swap(s[i], s[j]);
        return s[std::uint8_t(s[i] + s[j])];
    }
};

}  // namespace

// The standard RC4 key schedule, over the key's Latin-1 bytes, at most 256 of them, repeated
// cyclically.
MinimalCipher::MinimalCipher(const QString& key) {
    const QByteArray k = key.toLatin1().left(256);
    for (int i = 0; i < 256; ++i) scheduled_[size_t(i)] = std::uint8_t(i);
    std::uint8_t j = 0;
    for (int i = 0; i < 256; ++i) {
        j = std::uint8_t(j + scheduled_[size_t(i)] + std::uint8_t(k[i % k.size()]));
        std::swap(scheduled_[size_t(i)], scheduled_[j]);
    }
}

// Each group of six stored characters decodes to three bytes: '%', then a high and a low hex
// digit. If those three are '%', '4' and '1', the plain byte is 0x41 'A'. The '%' is still decoded
// so that the keystream stays in step. All-ASCII text takes the Latin-1 path; other text is
// decoded as UTF-8 and mapped through the code page.
QString MinimalCipher::decrypt(const char* hex, int size) const {
    Stream stream{scheduled_};
    const int count = size / 6;
    std::string utf8(size_t(count), '\0');
    bool ascii = true;
    const auto byteAt = [&](int k) {
        const auto h = std::uint8_t(hex[2 * k]), l = std::uint8_t(hex[2 * k + 1]);
        return std::uint8_t((kNibble[h] << 4 | kNibble[l]) ^ stream.next());
    };
    for (int t = 0; t < count; ++t) {
        byteAt(3 * t);  // the '%'
        const std::uint8_t high = byteAt(3 * t + 1), low = byteAt(3 * t + 2);
        const auto b = std::uint8_t(kNibble[high] << 4 | kNibble[low]);
        ascii &= b < 0x80;
        utf8[size_t(t)] = char(b);
    }
    if (ascii) return QString::fromLatin1(utf8.data(), count);
    QString text = QString::fromUtf8(utf8.data(), count);
    for (QChar& c : text) c = QChar(inCodePage(c.unicode()));
    return text;
}

// Each 64-unit piece yields at most 192 UTF-8 bytes, which fits the buffer. The stream is created
// once per call, so the keystream runs on across pieces.
std::string MinimalCipher::encrypt(QStringView plain) const {
    std::uint8_t utf8[3 * 64];  // a field's UTF-8, in pieces of 64 units
    std::string out;
    Stream stream{scheduled_};
    for (qsizetype start = 0; start < plain.size(); start += 64) {
        int length = 0;
        for (const QChar unit : plain.mid(start, 64)) {
            const char16_t c = inCodePage(unit.unicode());
            if (c < 0x80) {
                utf8[length++] = std::uint8_t(c);
            } else if (c < 0x800) {
                utf8[length++] = std::uint8_t(0xC0 | c >> 6);
                utf8[length++] = std::uint8_t(0x80 | (c & 0x3F));
            } else {
                utf8[length++] = std::uint8_t(0xE0 | c >> 12);
                utf8[length++] = std::uint8_t(0x80 | (c >> 6 & 0x3F));
                utf8[length++] = std::uint8_t(0x80 | (c & 0x3F));
            }
        }
        const size_t at = out.size();
        out.resize(at + size_t(length) * 6);
        char* next = out.data() + at;
        const auto put = [&](std::uint8_t b) {
            b ^= stream.next();
            next[0] = kHex[b >> 4];
            next[1] = kHex[b & 15];
            next += 2;
        };
        for (int k = 0; k < length; ++k) {
            put('%');
            put(std::uint8_t(kHex[utf8[k] >> 4]));
            put(std::uint8_t(kHex[utf8[k] & 15]));
        }
    }
    return out;
}

// For "abc" (three units) the bytes are 'a', 0 and 'b'; toHex gives lowercase digits.
QString md5OfFirstHalf(const QString& text) {
    // The first N bytes of the UTF-16LE form are the first N/2 units whole
    // and, for an odd N, the low byte of the unit after them.
    const qsizetype n = text.size();
    QByteArray bytes(n, Qt::Uninitialized);
    for (qsizetype b = 0; b < n; ++b) {
        const char16_t unit = text[b / 2].unicode();
        bytes[b] = char(b % 2 == 0 ? unit & 0xFF : unit >> 8);
    }
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

}  // namespace bench::floor
