#pragma once

#include <QByteArray>
#include <QString>

namespace store {

// Windows-1252 stands in for the ANSI code page, so that files move between
// Windows and Linux unchanged. Characters it lacks become '?'.
QByteArray narrow(const QString& text);
QString widen(const QByteArray& bytes);
QChar widen(char byte);

namespace detail {
char16_t outsideLatin1ThroughCodePage(char16_t c);
}

// What a character becomes when narrowed and widened again: itself when the
// code page holds it, '?' otherwise. Lets the cipher do both in one step.
inline char16_t throughCodePage(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
    return detail::outsideLatin1ThroughCodePage(c);
}

}  // namespace store
