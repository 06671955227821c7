#pragma once

#include <cstdint>
#include <string>

namespace brimvale {

enum class HexStyle {
    offset,      // "0x3012A": upper-case digits after "0x", as messages name file offsets
    plainLower,  // "3a": lower-case digits alone, as the level shuffle's debug log writes bytes
    plainUpper   // "2E6301ED": upper-case digits alone, as checksums are shown
};

// The hexadecimal text of a value, with at least minDigits digits (leading
// zeros fill up to them; "0" for zero): the one hexadecimal formatter of the
// program.
inline std::string hexText(std::uint64_t value, HexStyle style = HexStyle::offset, int minDigits = 1) {
    const char* digits = style == HexStyle::plainLower ? "0123456789abcdef" : "0123456789ABCDEF";
    std::string text;
    do {
        text.insert(text.begin(), digits[value & 0xF]);
        value >>= 4;
    } while (value > 0 || static_cast<int>(text.size()) < minDigits);
    return style == HexStyle::offset ? "0x" + text : text;
}

}  // namespace brimvale
