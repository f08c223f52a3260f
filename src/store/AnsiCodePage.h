#pragma once

#include <QByteArray>
#include <QString>

namespace store {

// Windows-1252 stands in for the ANSI code page, so that files move between
// Windows and Linux unchanged. Characters it lacks become '?'.
QByteArray narrow(const QString& text);
QString widen(const QByteArray& bytes);

namespace detail {
char16_t outsideLatin1ThroughCodePage(char16_t c);
char16_t widenHighControl(unsigned char byte);  // 0x80..0x9F
}  // namespace detail

inline QChar widen(char byte) {
    const auto b = static_cast<unsigned char>(byte);
    return QChar(b >= 0x80 && b < 0xA0 ? detail::widenHighControl(b) : char16_t(b));
}

// What a character becomes when narrowed and widened again: itself when the
// code page holds it, '?' otherwise. Lets the cipher do both in one step.
inline char16_t throughCodePage(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
    return detail::outsideLatin1ThroughCodePage(c);
}

// A whole text as the store gives it back once stored.
QString throughCodePage(QString text);

}  // namespace store
