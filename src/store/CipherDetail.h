#pragma once

#include "HexDigits.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <array>
#include <cstdint>

// The raw RC4 transform under the field cipher, open to tests so that it can
// be checked against published vectors on its own.
namespace store::detail {

// The RC4 state right after the key schedule. Every field starts from a copy
// of it, so a key is scheduled once however many fields it enciphers.
using Rc4Schedule = std::array<std::uint8_t, 256>;

// Schedules a non-empty key; a key longer than 256 bytes counts with its
// first 256 bytes only.
Rc4Schedule scheduleRc4Key(QByteArrayView key);

// The key stream of one field, from a copy of the scheduled state.
class Rc4Stream {
public:
    explicit Rc4Stream(const Rc4Schedule& scheduled) : s_(scheduled) {}
    std::uint8_t next() {
        i_ = std::uint8_t(i_ + 1);
        const std::uint8_t si = s_[i_];
        j_ = std::uint8_t(j_ + si);
        const std::uint8_t sj = s_[j_];
        s_[i_] = sj;
        s_[j_] = si;
        return s_[std::uint8_t(si + sj)];
    }

private:
    Rc4Schedule s_;
    std::uint8_t i_ = 0;
    std::uint8_t j_ = 0;
};

// One byte of percent-hex from the two digits after the '%', either case;
// throws ConversionError quoting "$" and the two characters otherwise.
[[noreturn]] void throwNotPercentHex(QChar high, QChar low);
inline std::uint8_t percentHexByte(QChar high, QChar low) {
    const int h = eitherCaseHexValue(high.unicode());
    const int l = eitherCaseHexValue(low.unicode());
    if (h < 0 || l < 0) throwNotPercentHex(high, low);
    return std::uint8_t(h << 4 | l);
}

// Standard RC4 (no discarded key stream); a key longer than 256 bytes counts
// with its first 256 bytes only. An empty key leaves the data unchanged.
QByteArray rc4Transform(const QByteArray& data, const QByteArray& key);

}  // namespace store::detail
