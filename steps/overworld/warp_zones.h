#pragma once

#include <array>
#include <cstdint>

#include "core/rom_image.h"
#include "steps/overworld/overworld_decisions.h"

namespace brimvale::overworld {

// The destination byte of each warp-zone pipe; the low nibble is the world
// index it leads to. The bytes between them are not destinations.
inline constexpr std::array<std::int64_t, 7> kWarpDestinations{0x19C51, 0x19C52, 0x19C53, 0x19C55,
                                                               0x19C56, 0x19C57, 0x19C59};

// Sends the seven warp-zone pipes to seven different worlds out of eight;
// the world left in the last place of the list is the one no pipe reaches.
WarpDecisions randomizeWhistleWorlds(RomImage& image, std::int64_t seed);

}  // namespace brimvale::overworld
