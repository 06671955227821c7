#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <utility>
#include <vector>

#include "core/rom_image.h"

namespace brimvale {

using BytePair = std::pair<std::uint8_t, std::uint8_t>;

}  // namespace brimvale

namespace brimvale::levels {

// The bonus area of each world as the game deals them out, worlds 1 to 8:
// layout pointer, enemy pointer (low, high) and the number of the world whose
// area it is. World 1 shares World 7's area and World 2 shares World 4's.
// clang-format off
inline constexpr std::array<std::pair<std::uint8_t, std::uint8_t>, 8> kStartingBonusLayouts{{
    {0xE2, 0xB5}, {0x72, 0xB3}, {0x8B, 0xB2}, {0x72, 0xB3},
    {0xD8, 0xB3}, {0x70, 0xB4}, {0xE2, 0xB5}, {0x5B, 0xB6},
}};
// clang-format on
inline constexpr std::array<std::pair<std::uint8_t, std::uint8_t>, 8> kStartingBonusEnemies{{
    {0xA3, 0xC9},
    {0x88, 0xC9},
    {0x7D, 0xC9},
    {0x88, 0xC9},
    {0x90, 0xC9},
    {0x98, 0xC9},
    {0xA3, 0xC9},
    {0xAB, 0xC9},
}};
inline constexpr std::array<std::int32_t, 8> kStartingBonusWorlds{7, 4, 3, 4, 5, 6, 7, 8};

// Draws thrown away before the deal.
inline constexpr int kBonusDiscards = 2;

// Where world w's bonus-area pointers go: base + 2 * (w - 1).
inline constexpr std::int64_t kBonusLayoutTable = 0x3491B;
inline constexpr std::int64_t kBonusEnemyTable = 0x3492B;

// What the level shuffle keeps from one of its sets to the next: the bonus
// areas as dealt (element w of each list names the same area) and the log it
// writes its summaries into. The lists belong to whoever runs the shuffle.
struct LevelShuffleState {
    std::vector<BytePair>& bonusAreaLayouts;
    std::vector<BytePair>& bonusAreaEnemies;
    std::vector<std::int32_t>& bonusWorlds;
    std::ostream& debugLog;
};

// Deals the eight bonus areas out to the eight worlds, replacing the lists.
void shuffleBonusWorlds(LevelShuffleState& state, std::int64_t seed);

// Writes the dealt areas' pointers into the game's two bonus-area tables.
void writeBonusWorldInfo(RomImage& image, const LevelShuffleState& state);

}  // namespace brimvale::levels
