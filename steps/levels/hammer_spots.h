#pragma once

#include <array>
#include <cstdint>

#include "core/rom_image.h"
#include "steps/levels/level_decisions.h"

namespace brimvale::levels {

// A Hammer Bros battle entry is one whose enemy data (at enemy pointer + 0x10)
// starts at one of these file offsets.
inline constexpr std::array<std::int64_t, 5> kHammerBattleEnemyData{0xC73B, 0xD152, 0xD15D, 0xC650, 0xD0FA};
inline constexpr std::int64_t kEnemyDataShift = 0x10;

// The one entry that looks like a battle but is not: tileset 3 with this
// layout pointer keeps its setup and offers it to no one.
inline constexpr int kNotABattleTileset = 3;
inline constexpr std::uint16_t kNotABattleLayout = 0xB3E7;

// Every Hammer Bros battle gets a setup drawn, with replacement, from the
// distinct setups the battles of all eight worlds have.
HammerSpotDecisions randomizeHammerSpots(RomImage& image, std::int64_t seed);

}  // namespace brimvale::levels
