// The two hex readers over any text: percent-hex either decodes or throws
// ConversionError; plain hex never throws. What decodes re-encodes to an
// equivalent text.
#include "store/Cipher.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const QByteArray bytes = store::percentHexDecode(text);
        if (store::percentHexDecode(store::percentHexEncode(bytes)) != bytes) __builtin_trap();
    } catch (const store::ConversionError&) {
    }
    const QByteArray plain = store::hexDecode(text);
    if (plain.size() != (text.size() % 2 == 0 ? text.size() / 2 : 0)) __builtin_trap();
    if (store::hexDecode(store::hexEncode(plain)) != plain) __builtin_trap();
    return 0;
}
