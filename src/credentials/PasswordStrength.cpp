/*
 * Turns a password into bits of guessing difficulty and a level. A generated one counts as length
 * times log2 of its alphabet size. A typed one uses the same formula over the summed sizes of the
 * character classes it uses. strengthOfBits cuts the bits at 40, 60 and 80, and strengthLine words
 * the result.
 */
#include "credentials/PasswordStrength.h"

#include <cmath>

namespace credentials {

namespace {

constexpr double fairFrom = 40;
constexpr double strongFrom = 60;
constexpr double veryStrongFrom = 80;

constexpr int digitCount = 10;
constexpr int letterCount = 26;
constexpr int symbolCount = 33;

}  // namespace

PasswordStrength strengthOfBits(double bits) {
    // Zero or fewer bits, as for an empty password or a one-character alphabet, give None and an
    // empty word, so strengthLine shows nothing.
    if (bits <= 0) return {};
    if (bits < fairFrom) return {bits, PasswordStrength::Level::Weak, QStringLiteral("weak")};
    if (bits < strongFrom) return {bits, PasswordStrength::Level::Fair, QStringLiteral("fair")};
    if (bits < veryStrongFrom) return {bits, PasswordStrength::Level::Strong, QStringLiteral("strong")};
    return {bits, PasswordStrength::Level::VeryStrong, QStringLiteral("very strong")};
}

PasswordStrength generatedStrength(int length, int alphabetSize) {
    if (length <= 0 || alphabetSize <= 1) return strengthOfBits(0);
    // Example: 10 characters from 62 give 10 × log2 62 ≈ 59.5 bits, just under 60, so fair.
    return strengthOfBits(length * std::log2(double(alphabetSize)));
}

PasswordStrength typedStrength(const QString& password) {
    bool digit = false, lower = false, upper = false, other = false;
    for (QChar c : password) {
        // Only ASCII digits and letters count as those classes; an accented letter or space adds
        // the symbol pool.
        if (c >= u'0' && c <= u'9')
            digit = true;
        else if (c >= u'a' && c <= u'z')
            lower = true;
        else if (c >= u'A' && c <= u'Z')
            upper = true;
        else
            other = true;
    }
    // Example: "abc123" uses lower case and digits, pool 36, 6 × log2 36 ≈ 31 bits, weak.
    const int pool = (digit ? digitCount : 0) + (lower ? letterCount : 0) + (upper ? letterCount : 0) +
                     (other ? symbolCount : 0);
    return generatedStrength(int(password.size()), pool);
}

QString strengthLine(const PasswordStrength& strength) {
    if (strength.level == PasswordStrength::Level::None) return QString();
    return QStringLiteral("Strength : %1 bits, %2").arg(qRound(strength.bits)).arg(strength.word);
}

}  // namespace credentials
