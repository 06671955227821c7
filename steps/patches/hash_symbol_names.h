#pragma once

#include <array>
#include <string_view>

namespace brimvale::patches {

// What the twelve hash symbols show.
// clang-format off
inline constexpr std::array<std::string_view, 12> kHashSymbolNames{
    "Mushroom", "Fire Flower", "Starman", "1000", "2000", "4000",
    "8000", "1UP", "Coin", "Note Block", "Vine", "Koopa Shell"};
// clang-format on

}  // namespace brimvale::patches
