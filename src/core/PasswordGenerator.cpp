#include "core/PasswordGenerator.h"

#include "store/Text.h"

#include <algorithm>

namespace core {

QString generatorAlphabet(const CharacterClasses& classes) {
    // The letters follow the keyboard rows, not the alphabet; the odds are
    // the same for every character either way.
    QString alphabet;
    if (classes.digits) alphabet += QStringLiteral("0123456789");
    if (classes.lowercase) alphabet += QStringLiteral("azertyuiopqsdfghjklmwxcvbn");
    if (classes.uppercase) alphabet += QStringLiteral("AZERTYUIOPQSDFGHJKLMWXCVBN");
    // The caption of the box names "$" and "?", the set holds neither.
    if (classes.symbols) alphabet += QStringLiteral("@#%!\u00A7:;.,/*-_\"&");
    if (classes.leaveOutLookAlikes)
        for (QChar c : lookAlikes) alphabet.remove(c);
    return alphabet;
}

int generatorLength(const QString& fieldText) {
    bool ok = false;
    const int value = store::trimmed(fieldText).toInt(&ok);
    if (!ok) return MinPasswordLength;
    return std::clamp(value, MinPasswordLength, MaxPasswordLength);
}

}  // namespace core
