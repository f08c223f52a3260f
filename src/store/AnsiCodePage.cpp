/*
 * Converts between text and single bytes of Windows-1252. Latin-1 characters map to their own byte
 * value, and the 32 bytes 0x80 to 0x9F go through the table. narrow and widen handle one UTF-16
 * unit per byte, and throughCodePage shows what a stored text comes back as.
 */
#include "AnsiCodePage.h"

#include <array>

namespace store {

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F. The five bytes it
// leaves undefined map to the C1 controls of the same value, as Windows does.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr char kReplacement = '?';

char narrowChar(char16_t c) {
    // ASCII and 0xA0 to 0xFF map to the same byte: 'A' (0x41) stays 0x41 and 0xE9 stays 0xE9.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return char(c);
    // A linear scan over 32 entries; the position in the table is the byte above 0x80.
    for (size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == c) return char(0x80 + i);
    // Any other unit becomes '?', including each half of a surrogate pair, so a character outside
    // the BMP turns into two '?'.
    return kReplacement;
}

char16_t widenByte(unsigned char b) {
    if (b >= 0x80 && b < 0xA0) return kHighControls[b - 0x80];
    return b;
}

}  // namespace

namespace detail {

// Narrowing and widening again gives back the character for a table entry and '?' for anything
// else.
char16_t outsideLatin1ThroughCodePage(char16_t c) { return widenByte(static_cast<unsigned char>(narrowChar(c))); }

char16_t widenHighControl(unsigned char byte) { return widenByte(byte); }

}  // namespace detail

QByteArray narrow(const QString& text) {
    // One byte per UTF-16 unit, so the byte array always has the text's length.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    const QChar* in = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i) out[i] = narrowChar(in[i].unicode());
    return bytes;
}

QString widen(const QByteArray& bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    const char* in = bytes.constData();
    for (qsizetype i = 0; i < bytes.size(); ++i) out[i] = QChar(widenByte(static_cast<unsigned char>(in[i])));
    return text;
}

QString throughCodePage(QString text) {
    // Each unit goes through the inline overload, which passes Latin-1 through without a table
    // lookup.
    for (QChar& c : text) c = QChar(throughCodePage(c.unicode()));
    return text;
}

}  // namespace store
