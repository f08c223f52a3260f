/*
 * Builds credential number i with the id i and every text derived from i; for i = 3 the password
 * is "P@ss-23757-xq7Lm!".
 */
#include "SampleCredentials.h"

namespace bench {

store::Credential sampleCredential(int i) {
    return {QString::number(i),
            QStringLiteral("user%1@example.com").arg(i),
            QStringLiteral("P@ss-%1-xq7Lm!").arg((i * 7919) % 100000),
            QStringLiteral("https://www.site%1.example.com/login").arg(i),
            QStringLiteral("Account number %1\r\nsecond line of notes").arg(i),
            QStringLiteral("0")};
}

}  // namespace bench
