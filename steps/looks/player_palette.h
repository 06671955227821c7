#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/rom_image.h"
#include "steps/looks/looks_decisions.h"

namespace brimvale::looks {

// The entries of the Mario colour list, in list order; the last one draws a
// colour at random.
inline constexpr std::array<std::string_view, 11> kColourNames{
    "Red",        "Pale Blue",     "Green",         "Pink", "Sky Blue", "White",
    "Light Grey", "Midnight Blue", "Dungeon Green", "Plum", "Random"};
inline constexpr int kRandomColour = 10;

// NES colour numbers in the order of the colour list.
inline constexpr std::array<std::uint8_t, 10> kMarioColours{0x16, 0x32, 0x2A, 0x24, 0x31, 0x30, 0x3D, 0x0C, 0x1A, 0x03};
// The two places of the palette data that hold Mario's main colour.
inline constexpr std::array<std::int64_t, 2> kMarioColourOffsets{0x3782C, 0x1053A};

// Gives Mario colour `color` of the list; any other value picks one with the
// master draw itself (no engine of its own).
PaletteDecisions changeMarioPalette(RomImage& image, std::int64_t draw, std::int32_t color);

}  // namespace brimvale::looks
