#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brimvale {

// Row widths from this one on are the stream layout (rows ended by 0x00);
// narrower rows are the box layout (rows filled with blanks to the width).
inline constexpr int kStreamLayoutWidth = 100;
inline constexpr std::uint8_t kGameSpace = 0xFE;
inline constexpr std::uint8_t kGameRowBreak = 0x00;

// Encodes ASCII text with "#" as the row break into the game's character
// codes. Characters the game cannot show are dropped (they still take a
// column in the box layout); "|" marks a row that exactly fills its width.
std::vector<std::uint8_t> stringToGameText(std::string s, int rowLength);

// The same encoding of text followed by trailingBreaks row breaks, appended
// to out, with nothing copied on the way.
void appendGameText(std::vector<std::uint8_t>& out, std::string_view text, int rowLength,
                    std::size_t trailingBreaks = 0);

namespace game_text {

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
inline constexpr std::array<std::int16_t, 256> kGameCodes = [] {
    std::array<std::int16_t, 256> codes{};
    for (std::size_t byte = 0; byte < codes.size(); ++byte) {
        const auto code = gameCode(static_cast<char>(static_cast<unsigned char>(byte)));
        codes[byte] = code ? static_cast<std::int16_t>(*code) : std::int16_t{-1};
    }
    return codes;
}();

// Encodes text followed by trailingBreaks row breaks ("#"), and one more
// when that does not end in a row break, calling put(code) for each byte.
// A row break that follows a row of exactly rowLength characters counts as
// "|" (it gets no fill of its own), as does every "|" of the text; each
// character's mark depends only on the characters before it, so the text is
// encoded in one pass, with nothing allocated.
template <class Put>
constexpr void encodeGameText(std::string_view text, std::size_t trailingBreaks, int rowLength, Put&& put) {
    const bool box = rowLength < kStreamLayoutWidth;
    // 64 bits wide, so that rowLength - 1 and rowLength - column stay exact
    // for every width a caller may pass, the smallest int included.
    std::int64_t column = -1;
    std::int64_t rowCharacters = 0;  // since the last row break, for the exact-row marks
    const auto add = [&](char c) {
        if (c == '#' || c == '|') {
            if (rowCharacters == rowLength) {
                c = '|';
            }
            rowCharacters = 0;
        } else {
            ++rowCharacters;
        }
        if (c == '|') {
            return;
        }
        ++column;
        if (column >= rowLength) {
            column = 0;
        }
        if (const std::int16_t code = kGameCodes[static_cast<unsigned char>(c)]; code >= 0) {
            put(static_cast<std::uint8_t>(code));
        } else if (c == '#') {
            if (box) {
                for (std::int64_t fill = rowLength - column; fill > 0; --fill) {
                    put(kGameSpace);
                }
            } else {
                put(kGameRowBreak);
            }
            column = std::int64_t{rowLength} - 1;
        }
    };
    for (const char c : text) {
        add(c);
    }
    for (std::size_t i = 0; i < trailingBreaks; ++i) {
        add('#');
    }
    if (trailingBreaks == 0 && (text.empty() || text.back() != '#')) {
        add('#');
    }
}

}  // namespace game_text

// How many bytes that encoding takes, with nothing allocated (when the
// program is built, for the texts it carries).
constexpr std::size_t gameTextSize(std::string_view text, int rowLength, std::size_t trailingBreaks = 0) {
    std::size_t size = 0;
    game_text::encodeGameText(text, trailingBreaks, rowLength, [&size](std::uint8_t) { ++size; });
    return size;
}

}  // namespace brimvale
