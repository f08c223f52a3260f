#include "core/PasswordStrength.h"

#include <zxcvbn.h>

#include <cmath>

namespace core {

namespace {

// zxcvbn's own score boundaries, in guesses: below 10^3 + 5 is 0, below
// 10^6 + 5 is 1, below 10^8 + 5 is 2, below 10^10 + 5 is 3, else 4. Compared
// as bits, the figure zxcvbn gives.
int scoreOfBits(double bits) {
    static const double boundaries[] = {std::log2(1e3 + 5), std::log2(1e6 + 5), std::log2(1e8 + 5),
                                        std::log2(1e10 + 5)};
    int score = 0;
    for (double boundary : boundaries)
        if (bits >= boundary) ++score;
    return score;
}

}  // namespace

PasswordStrength strengthOfBits(double bits) { return {bits, scoreOfBits(bits)}; }

PasswordStrength estimatedStrength(const QString& password) {
    if (password.isEmpty()) return {};
    // zxcvbn reads bytes; UTF-8 keeps ASCII as it is and gives any other
    // character bytes it matches to nothing, as a brute-force guess.
    const QByteArray bytes = password.toUtf8();
    return strengthOfBits(ZxcvbnMatch(bytes.constData(), nullptr, nullptr));
}

PasswordStrength generatedStrength(int length, int alphabetSize) {
    if (length <= 0) return {};
    if (alphabetSize <= 1) return strengthOfBits(0);
    return strengthOfBits(length * std::log2(double(alphabetSize)));
}

QString strengthWord(const PasswordStrength& strength) {
    switch (strength.score) {
    case 0:
    case 1: return QStringLiteral("weak");
    case 2: return QStringLiteral("fair");
    case 3: return QStringLiteral("strong");
    case 4: return QStringLiteral("very strong");
    default: return QString();
    }
}

QString strengthLine(const PasswordStrength& strength) {
    if (strength.isEmpty()) return QString();
    return QStringLiteral("Strength : %1 bits, %2").arg(qRound(strength.bits)).arg(strengthWord(strength));
}

int digestCoveredLength(int passwordLength) { return (passwordLength + 1) / 2; }

QString digestCoveredPart(const QString& password) {
    const qsizetype length = password.size();
    QString covered = password.left(length / 2);
    // Only the low byte of the middle character is digested: every character
    // that shares it signs in alike.
    if (length % 2 == 1) covered += QChar(password.at(length / 2).unicode() & 0xFF);
    return covered;
}

QString digestCoverageSentence(int passwordLength) {
    const int covered = digestCoveredLength(passwordLength);
    if (covered >= passwordLength) return QString();
    if (covered == 1)
        return QStringLiteral("Only the first of these %1 characters protects the account.").arg(passwordLength);
    return QStringLiteral("Only the first %1 of these %2 characters protect the account.")
        .arg(covered)
        .arg(passwordLength);
}

}  // namespace core
