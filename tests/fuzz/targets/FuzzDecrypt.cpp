// Deciphering stored text that may be damaged or enciphered under another
// key: the only failure allowed is ConversionError. The input is split at the
// first NUL into key and enciphered text; without one the session key is used.
#include "store/Cipher.h"
#include "store/Session.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype split = input.indexOf('\0');
    try {
        if (split >= 0) {
            const QString key = QString::fromUtf8(input.left(split));
            const QString enciphered = QString::fromUtf8(input.mid(split + 1));
            store::decryptWithKey(enciphered, key);
        } else {
            store::Session::instance().open(QStringLiteral("fuzz"), QStringLiteral("552898cf06c5d8f0291ee66339449770"));
            store::decryptText(QString::fromUtf8(input));
        }
    } catch (const store::ConversionError&) {
    }
    return 0;
}
