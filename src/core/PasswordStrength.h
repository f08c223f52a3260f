#pragma once

#include <QString>

// How hard a password is to guess, in bits (log2 of the guesses needed): the
// field's estimator, zxcvbn, for a typed password, which knows dictionary
// words, keyboard walks, dates and repeats; the exact figure for a generated
// one, every character drawn uniformly from a known alphabet.
namespace core {

struct PasswordStrength {
    double bits = 0;
    // zxcvbn's scale: 0 and 1 weak, 2 fair, 3 strong, 4 very strong; -1 for
    // an empty password, which has no strength at all.
    int score = -1;

    bool isEmpty() const { return score < 0; }
    bool isWeak() const { return score == 0 || score == 1; }
};

PasswordStrength estimatedStrength(const QString& password);
// length x log2(alphabet size).
PasswordStrength generatedStrength(int length, int alphabetSize);
// The score zxcvbn gives that many bits.
PasswordStrength strengthOfBits(double bits);

// "weak", "fair", "strong", "very strong"; empty for an empty password.
QString strengthWord(const PasswordStrength& strength);
// "Strength : 63 bits, strong"; empty for an empty password.
QString strengthLine(const PasswordStrength& strength);

// An account's password digest covers only the first half of the password's
// UTF-16 bytes: the first N/2 characters of N, and of an odd length the low
// byte of one more. What the digest covers, as a text: any password that
// starts with it signs in to the account.
QString digestCoveredPart(const QString& password);
// How many of the password's characters count, a character of which only the
// low byte counts included.
int digestCoveredLength(int passwordLength);
// The sentence under an account password's strength line; empty when every
// character counts.
QString digestCoverageSentence(int passwordLength);

}  // namespace core
