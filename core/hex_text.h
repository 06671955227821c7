#pragma once

#include <cstdint>
#include <string>

namespace brimvale {

enum class HexStyle {
    offset,     // "0x3012A": upper-case digits after "0x", as messages name file offsets
    plainLower  // "3a": lower-case digits alone, as the level shuffle's debug log writes bytes
};

// The hexadecimal text of a value, without leading zeros ("0" for zero).
inline std::string hexText(std::uint64_t value, HexStyle style = HexStyle::offset) {
    const char* digits = style == HexStyle::plainLower ? "0123456789abcdef" : "0123456789ABCDEF";
    std::string text;
    do {
        text.insert(text.begin(), digits[value & 0xF]);
        value >>= 4;
    } while (value > 0);
    return style == HexStyle::offset ? "0x" + text : text;
}

}  // namespace brimvale
