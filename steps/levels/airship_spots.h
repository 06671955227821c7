#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/rom_image.h"

namespace brimvale::levels {

// The airship behind each castle of the game as it ships, by the castle's
// home world 1 to 7: layout pointer and enemy pointer (low, high). The ship
// autoscroll patch writes the same pointers into the castle entries.
struct AirshipPointers {
    std::uint8_t layoutLow, layoutHigh;
    std::uint8_t enemyLow, enemyHigh;
};
// clang-format off
inline constexpr std::array<AirshipPointers, 7> kAirships{{
    {0xB7, 0xAD, 0xEA, 0xD6},
    {0xAB, 0xAE, 0x1C, 0xD7},
    {0x09, 0xB0, 0x57, 0xD7},
    {0x3A, 0xB1, 0x98, 0xD7},
    {0x97, 0xAC, 0xA6, 0xD6},
    {0xB3, 0xB2, 0xE5, 0xD7},
    {0x89, 0xB4, 0x14, 0xD8},
}};
// clang-format on

// World w's word in the game's airship tables: base + 2 * (w - 1). Each
// table has room for eight words; the eighth is never written.
inline constexpr std::int64_t kAirshipLayoutTable = 0x19291;
inline constexpr std::int64_t kAirshipEnemyTable = 0x192A1;

// Entry k of castleOrder names the castle (0 to 6) that now stands on World
// k + 1's castle spot; the tables are made to name its airship. A list longer
// than seven or naming no castle is refused before anything is written.
void writeAirshipPointers(RomImage& image, const std::vector<int>& castleOrder);

}  // namespace brimvale::levels
