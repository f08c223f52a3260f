#pragma once

#include <QString>

// How hard a password is to guess, in bits: exact for a generated one (every
// character drawn uniformly from a known alphabet), estimated from the kinds
// of characters it holds for a typed one.
namespace credentials {

struct PasswordStrength {
    enum class Level { None, Weak, Fair, Strong, VeryStrong };
    double bits = 0;
    Level level = Level::None;
    QString word;  // "weak", "fair", "strong", "very strong"; empty for None
};

// length x log2(alphabet size).
PasswordStrength generatedStrength(int length, int alphabetSize);
// As if drawn from the union of the classes it uses: digits (10), lower case
// (26), upper case (26), anything else (33, the printable ASCII symbols).
PasswordStrength typedStrength(const QString& password);
PasswordStrength strengthOfBits(double bits);

// "Strength : 63 bits, strong"; empty for an empty password.
QString strengthLine(const PasswordStrength& strength);

}  // namespace credentials
