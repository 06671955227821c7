#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace brimvale {

// The entries of the Mario colour list, in list order; the last one draws a
// colour at random.
inline constexpr std::array<std::string_view, 11> kColourNames{
    "Red",        "Pale Blue",     "Green",         "Pink", "Sky Blue", "White",
    "Light Grey", "Midnight Blue", "Dungeon Green", "Plum", "Random"};
inline constexpr int kRandomColour = 10;

// A list position from its number (0 to 10) or its name, any letter case.
std::optional<int> colourIndex(const std::string& text);

}  // namespace brimvale
