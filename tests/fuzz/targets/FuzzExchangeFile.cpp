// Any bytes read as an exchange file: a valid file parses, anything else is
// refused with ExchangeFileError and nothing else.
#include "store/ExchangeFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const auto records = store::readExchangeFile(bytes);
        // What was read must survive a round trip through the writer.
        const auto again = store::readExchangeFile(store::exchangeFileText(records).toUtf8().prepend("\xEF\xBB\xBF"));
        if (again.size() != records.size()) __builtin_trap();
    } catch (const store::ExchangeFileError&) {
    }
    return 0;
}
