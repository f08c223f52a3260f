#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Table-driven hex digits for the cipher, the percent-hex codec and the
// exchange file: one lookup per character instead of a chain of ranges.
namespace store::detail {

inline constexpr char kUpperHexDigits[] = "0123456789ABCDEF";

// By byte value; -1 for anything but the digits each accepts.
struct HexValueTables {
    std::array<std::int8_t, 256> upperCase{};  // 0-9, A-F
    std::array<std::int8_t, 256> eitherCase{};  // 0-9, A-F, a-f
};

constexpr HexValueTables makeHexValueTables() {
    HexValueTables t;
    for (int c = 0; c < 256; ++c) {
        std::int8_t v = -1;
        if (c >= '0' && c <= '9') v = std::int8_t(c - '0');
        if (c >= 'A' && c <= 'F') v = std::int8_t(c - 'A' + 10);
        t.upperCase[std::size_t(c)] = v;
        t.eitherCase[std::size_t(c)] = (c >= 'a' && c <= 'f') ? std::int8_t(c - 'a' + 10) : v;
    }
    return t;
}

inline constexpr HexValueTables kHexValues = makeHexValueTables();

// -1 for anything but the digits each accepts; any code unit may be passed.
constexpr int upperHexValue(char32_t c) { return c < 256 ? kHexValues.upperCase[c] : -1; }
constexpr int eitherCaseHexValue(char32_t c) { return c < 256 ? kHexValues.eitherCase[c] : -1; }

}  // namespace store::detail
