/*
 * Wraps the template encoder to return bytes in a vector: stringToGameText fills a new one, and
 * appendGameText pushes each code onto an existing one.
 */
#include "steps/text/game_text.h"

namespace brimvale {

std::vector<std::uint8_t> stringToGameText(std::string s, int rowLength) {
    std::vector<std::uint8_t> out;
    out.reserve(s.size() + 32);
    appendGameText(out, s, rowLength);
    return out;
}

void appendGameText(std::vector<std::uint8_t>& out, std::string_view text, int rowLength,
                    std::size_t trailingBreaks) {
    game_text::encodeGameText(text, trailingBreaks, rowLength, [&out](std::uint8_t code) { out.push_back(code); });
}

}  // namespace brimvale
