#include "steps/text/game_text.h"

#include <array>
#include <optional>

namespace brimvale {

namespace {

// The game code of one source character, or nothing for a character the game
// cannot print. Characters are compared as signed bytes, so 0x80 and above
// never match.
constexpr std::optional<std::uint8_t> gameCode(char c) {
    const int code = static_cast<signed char>(c);
    if (code >= 'A' && code <= 'Z') return static_cast<std::uint8_t>(code + 0x6F);
    if (code >= 'a' && code <= 'p') return static_cast<std::uint8_t>(code + 0x6F);
    if (code >= 'q' && code <= 'v') return static_cast<std::uint8_t>(code + 0x59);
    switch (code) {
        case 'w': return 0x81;
        case 'x': return 0x88;
        case 'y': return 0x8C;
        case 'z': return 0x8F;
        case ' ': return kGameSpace;
        case '!': return 0xEA;
        case '?': return 0xEB;
        case '\'': return 0xAB;
        case ',': return 0x9A;
        case '.': return 0xE9;
        default: return std::nullopt;
    }
}

// gameCode of every byte, made when the program is built (-1: none), so that
// a text is encoded by one look-up a character.
constexpr std::array<std::int16_t, 256> kGameCodes = [] {
    std::array<std::int16_t, 256> codes{};
    for (std::size_t byte = 0; byte < codes.size(); ++byte) {
        const auto code = gameCode(static_cast<char>(static_cast<unsigned char>(byte)));
        codes[byte] = code ? static_cast<std::int16_t>(*code) : std::int16_t{-1};
    }
    return codes;
}();

// Marks with "|" every row break that follows a row of exactly rowLength
// characters, so that such a row gets no fill of its own.
void markExactRows(std::string& s, int rowLength) {
    std::int64_t count = 0;
    for (char& c : s) {
        if (c == '#' || c == '|') {
            if (count == rowLength) {
                c = '|';
            }
            count = 0;
        } else {
            ++count;
        }
    }
}

}  // namespace

std::vector<std::uint8_t> stringToGameText(std::string s, int rowLength) {
    if (s.empty() || s.back() != '#') {
        s.push_back('#');
    }
    markExactRows(s, rowLength);

    const bool box = rowLength < kStreamLayoutWidth;
    std::vector<std::uint8_t> out;
    out.reserve(s.size() + 32);
    // 64 bits wide, so that rowLength - 1 and rowLength - column stay exact
    // for every width a caller may pass, the smallest int included.
    std::int64_t column = -1;
    for (const char c : s) {
        if (c == '|') {
            continue;
        }
        ++column;
        if (column >= rowLength) {
            column = 0;
        }
        if (const std::int16_t code = kGameCodes[static_cast<unsigned char>(c)]; code >= 0) {
            out.push_back(static_cast<std::uint8_t>(code));
        } else if (c == '#') {
            if (box) {
                for (std::int64_t fill = rowLength - column; fill > 0; --fill) {
                    out.push_back(kGameSpace);
                }
            } else {
                out.push_back(kGameRowBreak);
            }
            column = std::int64_t{rowLength} - 1;
        }
    }
    return out;
}

}  // namespace brimvale
