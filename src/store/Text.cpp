/*
 * Text helpers for stored values: a trim that drops every character coded 32 or less, strict
 * text-to-int conversion of stored ids, CR LF line wrapping, wiping of secrets, and random text
 * from QRandomGenerator::system. The functions keep no state and do not depend on one another.
 */
#include "Text.h"

#include "Cipher.h"

#include <QRandomGenerator>
#include <limits>

namespace store {

namespace {

// Covers the space and all control characters, but not wider blanks such as the no-break space
// (160).
bool isTrimmable(QChar c) { return c.unicode() <= 32; }

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

}  // namespace

QString trimmed(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isTrimmable(text[first])) ++first;
    while (last > first && isTrimmable(text[last - 1])) --last;
    return text.mid(first, last - first);
}

bool isBlank(const QString& text) { return trimmed(text).isEmpty(); }

void wipeText(QString& text) {
    text.fill(QChar(u'\0'));
    text.clear();
}

int toInt(const QString& text) {
    qsizetype pos = 0;
    const bool negative = text.startsWith(u'-');
    if (negative || text.startsWith(u'+')) pos = 1;
    // Empty text, or a lone sign, has no digits and is refused.
    if (pos == text.size()) throw ConversionError(text);

    // 64 bits hold the magnitude of INT_MIN, which a negative id may reach.
    const qint64 limit = negative ? -qint64(std::numeric_limits<int>::min())
                                  : qint64(std::numeric_limits<int>::max());
    qint64 magnitude = 0;
    for (; pos < text.size(); ++pos) {
        if (!isAsciiDigit(text[pos])) throw ConversionError(text);
        magnitude = magnitude * 10 + (text[pos].unicode() - u'0');
        // Checked after each digit, so the magnitude never exceeds the limit by more than one
        // digit's step and never overflows 64 bits. "-2147483648" reaches the limit exactly and
        // still converts.
        if (magnitude > limit) throw ConversionError(text);
    }
    return int(negative ? -magnitude : magnitude);
}

QString wrapText(const QString& text, int width) {
    if (text.isEmpty() || width <= 0) return text;
    // With 10 characters and width 4, count is 2, giving "0123", CR LF, "4567", CR LF, "89". With
    // 8 characters the third piece is empty, hence the trailing CR LF.
    const qsizetype count = text.size() / width;
    if (count == 0) return text;

    QString result;
    result.reserve(text.size() + 2 * (count + 1));
    for (qsizetype i = 0; i <= count; ++i) {
        result += text.mid(i * width, width);
        if (i < count) result += QStringLiteral("\r\n");
    }
    return result;
}

QString randomText(const QString& alphabet, int length) {
    QString result;
    if (alphabet.isEmpty() || length <= 0) return result;
    result.reserve(length);
    // bounded(n) gives 0 to n-1, so every index falls inside the alphabet.
    auto* source = QRandomGenerator::system();
    for (int i = 0; i < length; ++i)
        result += alphabet[qsizetype(source->bounded(quint32(alphabet.size())))];
    return result;
}

}  // namespace store
