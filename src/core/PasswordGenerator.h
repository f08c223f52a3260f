#pragma once

#include <QString>

// The character sets and the length rule of the password generator; the
// draws themselves are store::randomText.
namespace core {

struct CharacterClasses {
    bool digits = false;
    bool lowercase = false;
    bool uppercase = false;
    bool symbols = false;
    // Leaves out the characters that are easily mistaken for one another
    // when a password is read and typed by hand.
    bool leaveOutLookAlikes = false;

    bool operator==(const CharacterClasses&) const = default;
};

inline const QString lookAlikes = QStringLiteral("l1I|O0o");

inline constexpr int MinPasswordLength = 4;
inline constexpr int MaxPasswordLength = 255;

// What the generator is set to: at first ten characters, digits only.
struct GeneratorChoices {
    int length = 10;
    CharacterClasses classes{.digits = true};

    bool operator==(const GeneratorChoices&) const = default;
};

// The chosen sets joined in a fixed order: digits, lower case, upper case,
// symbols, less the look-alikes when asked. Empty when no class is chosen.
QString generatorAlphabet(const CharacterClasses& classes);

// The length typed in the spin field: text that is not a whole number counts
// as the minimum; values outside the range are brought into it.
int generatorLength(const QString& fieldText);

}  // namespace core
