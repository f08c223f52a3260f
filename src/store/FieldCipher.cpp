#include "FieldCipher.h"

#include "AnsiCodePage.h"
#include "HexDigits.h"
#include "KeyScheduleCache.h"

#include <QVarLengthArray>
#include <optional>

// A field is hex(RC4(key, percentHex(UTF-8(widen(narrow(text)))))). The steps
// below are folded into one pass per field: enciphering writes the hex text
// straight from the characters, deciphering keeps only the UTF-8 bytes (on
// the stack for any usual field) before making the text.
namespace store {

namespace {

using detail::Rc4Stream;

// UTF-8 of a character that has been through the code page, so never a
// surrogate: one to three bytes.
int utf8Length(char16_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : 3; }

int toUtf8(char16_t c, std::uint8_t* out) {
    if (c < 0x80) {
        out[0] = std::uint8_t(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = std::uint8_t(0xC0 | (c >> 6));
        out[1] = std::uint8_t(0x80 | (c & 0x3F));
        return 2;
    }
    out[0] = std::uint8_t(0xE0 | (c >> 12));
    out[1] = std::uint8_t(0x80 | ((c >> 6) & 0x3F));
    out[2] = std::uint8_t(0x80 | (c & 0x3F));
    return 3;
}

template <typename Char>
void putHexEnciphered(Char*& out, std::uint8_t plainByte, Rc4Stream& stream) {
    const std::uint8_t b = plainByte ^ stream.next();
    out[0] = Char(detail::kUpperHexDigits[b >> 4]);
    out[1] = Char(detail::kUpperHexDigits[b & 0x0F]);
    out += 2;
}

// '%' and the two digits of one UTF-8 byte, enciphered.
template <typename Char>
void putPercentHexEnciphered(Char*& out, std::uint8_t utf8Byte, Rc4Stream& stream) {
    putHexEnciphered(out, '%', stream);
    putHexEnciphered(out, std::uint8_t(detail::kUpperHexDigits[utf8Byte >> 4]), stream);
    putHexEnciphered(out, std::uint8_t(detail::kUpperHexDigits[utf8Byte & 0x0F]), stream);
}

// Six characters of hex text per UTF-8 byte: '%' and two digits, enciphered.
qsizetype encipheredLength(QStringView plain) {
    qsizetype utf8Bytes = 0;
    for (const QChar c : plain) utf8Bytes += utf8Length(throughCodePage(c.unicode()));
    return 6 * utf8Bytes;
}

template <typename Char>
void encipherInto(Char* out, QStringView plain, const detail::Rc4Schedule& schedule) {
    Rc4Stream stream(schedule);
    std::uint8_t utf8[3];
    for (const QChar c : plain) {
        if (c.unicode() < 0x80) {
            putPercentHexEnciphered(out, std::uint8_t(c.unicode()), stream);
            continue;
        }
        const int count = toUtf8(throughCodePage(c.unicode()), utf8);
        for (int k = 0; k < count; ++k) putPercentHexEnciphered(out, utf8[k], stream);
    }
}

bool isContinuation(std::uint8_t b) { return (b & 0xC0) == 0x80; }

// UTF-8 to text through the code page, in one pass, for the forms QString::
// fromUtf8 reads without doubt: ASCII and well-formed two- and three-byte
// sequences other than U+FEFF. Anything else (four bytes, malformed or
// overlong sequences, surrogates, a byte-order mark) returns false, and the
// caller leaves it to fromUtf8 itself, so that the '?'s come out the same.
bool decodeThroughCodePage(const std::uint8_t* in, qsizetype size, QString& text) {
    text = QString(size, Qt::Uninitialized);
    QChar* out = text.data();
    qsizetype n = 0;
    for (qsizetype i = 0; i < size;) {
        const std::uint8_t b = in[i];
        char32_t c;
        if (b < 0x80) {
            c = b;
            i += 1;
        } else if (b >= 0xC2 && b <= 0xDF && i + 1 < size && isContinuation(in[i + 1])) {
            c = char32_t(b & 0x1F) << 6 | (in[i + 1] & 0x3F);
            i += 2;
        } else if (b >= 0xE0 && b <= 0xEF && i + 2 < size && isContinuation(in[i + 1]) && isContinuation(in[i + 2])) {
            c = char32_t(b & 0x0F) << 12 | char32_t(in[i + 1] & 0x3F) << 6 | (in[i + 2] & 0x3F);
            if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF) || c == 0xFEFF) return false;
            i += 3;
        } else {
            return false;
        }
        out[n++] = QChar(throughCodePage(char16_t(c)));
    }
    text.resize(n);
    return true;
}

QString textFromUtf8(const std::uint8_t* in, qsizetype size) {
    QString text;
    if (decodeThroughCodePage(in, size, text)) return text;
    return throughCodePage(QString::fromUtf8(reinterpret_cast<const char*>(in), size));
}

// Hex text to plain text. The hex decoding stops at the first character that
// is not 0-9 or A-F and deciphers zeros from there on; an odd length gives
// nothing. Of the percent-hex, the first character of each triple is never
// looked at, and one or two bytes left over at the end are ignored.
template <typename Char>
class Decipherer {
public:
    Decipherer(const Char* hex, qsizetype size, const detail::Rc4Schedule& schedule)
        : hex_(hex), size_(size), triples_(size / 6), stream_(schedule) {}

    // Nothing when the hex is UTF-8 bytes (Char is one byte) that are not
    // all ASCII: its length in characters then differs from its length in
    // bytes, and the caller reads it as UTF-16 instead. Only damaged text
    // holds such bytes, so they are looked for only where the digits end.
    std::optional<QString> text() {
        QVarLengthArray<std::uint8_t, 512> utf8(triples_);
        qsizetype t = 0;
        // Well-formed text: six digits per triple, all valid, one test for
        // them all.
        bool badPair = false;
        std::uint8_t high = 0;
        std::uint8_t low = 0;
        for (; t < triples_; ++t) {
            const Char* h = hex_ + 6 * t;
            const int d[6] = {digit(h[0]), digit(h[1]), digit(h[2]), digit(h[3]), digit(h[4]), digit(h[5])};
            if ((d[0] | d[1] | d[2] | d[3] | d[4] | d[5]) < 0) break;
            stream_.next();  // the '%'
            high = std::uint8_t((d[2] << 4 | d[3]) ^ stream_.next());
            low = std::uint8_t((d[4] << 4 | d[5]) ^ stream_.next());
            const int value = percentHexValue(high, low);
            badPair = value < 0;
            if (badPair) break;
            utf8[t] = std::uint8_t(value);
        }
        if (!restIsAscii(6 * t)) return std::nullopt;
        if (badPair) detail::percentHexByte(widen(char(high)), widen(char(low)));  // throws
        if (t < triples_) decipherDamaged(t, utf8.data());
        return textFromUtf8(utf8.constData(), triples_);
    }

private:
    // -1 unless both are hex digits of either case.
    static int percentHexValue(std::uint8_t high, std::uint8_t low) {
        const int h = detail::kHexValues.eitherCase[high];
        const int l = detail::kHexValues.eitherCase[low];
        return (h | l) < 0 ? -1 : h << 4 | l;
    }

    static int digit(Char c) { return detail::upperHexValue(char32_t(c)); }

    bool restIsAscii(qsizetype from) const {
        if constexpr (sizeof(Char) == 1) {
            for (qsizetype i = from; i < size_; ++i)
                if (hex_[i] >= 0x80) return false;
        }
        return true;
    }

    // From triple t on, one byte at a time: the bytes after the first
    // non-hex pair are zeros.
    void decipherDamaged(qsizetype t, std::uint8_t* utf8) {
        qsizetype position = 6 * t;
        bool inHex = true;
        const auto nextPlainByte = [&]() -> std::uint8_t {
            std::uint8_t cipherByte = 0;
            if (inHex) {
                const int high = digit(hex_[position]);
                const int low = digit(hex_[position + 1]);
                inHex = high >= 0 && low >= 0;
                if (inHex) cipherByte = std::uint8_t(high << 4 | low);
                position += 2;
            }
            return cipherByte ^ stream_.next();
        };
        for (; t < triples_; ++t) {
            nextPlainByte();
            const std::uint8_t high = nextPlainByte();
            const std::uint8_t low = nextPlainByte();
            utf8[t] = detail::percentHexByte(widen(char(high)), widen(char(low)));
        }
    }

    const Char* hex_;
    qsizetype size_;
    qsizetype triples_;
    Rc4Stream stream_;
};

bool isAscii(QByteArrayView bytes) {
    for (const char b : bytes)
        if (static_cast<unsigned char>(b) >= 0x80) return false;
    return true;
}

}  // namespace

FieldCipher::FieldCipher(const QString& key) : schedule_(detail::keySchedule(key)) {}

QString FieldCipher::encrypt(QStringView plain) const {
    if (!schedule_ || plain.isEmpty()) return {};
    QString out(encipheredLength(plain), Qt::Uninitialized);
    encipherInto(reinterpret_cast<char16_t*>(out.data()), plain, *schedule_);
    return out;
}

QByteArray FieldCipher::encryptToAscii(QStringView plain) const {
    if (!schedule_ || plain.isEmpty()) return {};
    QByteArray out(encipheredLength(plain), Qt::Uninitialized);
    encipherInto(out.data(), plain, *schedule_);
    return out;
}

QString FieldCipher::decrypt(QStringView enciphered) const {
    if (!schedule_ || enciphered.isEmpty()) return {};
    if (enciphered.size() % 2 != 0) return {};
    return *Decipherer<char16_t>(enciphered.utf16(), enciphered.size(), *schedule_).text();
}

QString FieldCipher::decryptUtf8(QByteArrayView enciphered) const {
    if (!schedule_ || enciphered.isEmpty()) return {};
    // Stored hex is ASCII, and then its UTF-8 bytes are its characters.
    // Anything else is damaged text, read the long way so that its length
    // counts in characters as before. Text that deciphers in full is all
    // hex digits, so only damaged text needs the look.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(enciphered.data());
    if (enciphered.size() % 2 == 0) {
        if (auto text = Decipherer<std::uint8_t>(bytes, enciphered.size(), *schedule_).text()) return *text;
    } else if (isAscii(enciphered)) {
        return {};
    }
    return decrypt(QString::fromUtf8(enciphered));
}

}  // namespace store
