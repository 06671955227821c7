/*
 * Maps the player's colour entry, a list number or a colour name, to its position in kColourNames.
 */
#include "workflow/colour_list.h"

#include <algorithm>
#include <cctype>

namespace brimvale {

namespace {

std::string folded(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

std::optional<int> colourIndex(const std::string& text) {
    // One or two ASCII digits are read as a number, "07" as 7; a number the list does not reach is
    // refused, not tried as a name, while three digits go to the names.
    if (!text.empty() && text.size() <= 2 &&
        std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) {
        const int value = std::stoi(text);
        if (value < static_cast<int>(kColourNames.size())) {
            return value;
        }
        return std::nullopt;
    }
    for (std::size_t i = 0; i < kColourNames.size(); ++i) {
        // Names match after std::tolower on each byte, so any letter case.
        if (folded(kColourNames[i]) == folded(text)) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

}  // namespace brimvale
