#pragma once

#include <cstdint>
#include <string>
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

}  // namespace brimvale
