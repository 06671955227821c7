#pragma once

#include <cstdint>

#include "core/rom_image.h"
#include "steps/items/item_decisions.h"

namespace brimvale::items {

// Shuffles the map Hammer Bros' items among their places and fills the four
// stage chests with drawn items.
ChestDecisions shuffleHammerBrosItems(RomImage& image, std::int64_t seed);

// Draws the Princess's gift of each of Worlds 1 to 7.
CastleItemDecisions randomizeCastleItems(RomImage& image, std::int64_t seed);

// Takes every Warp Whistle out of the item places, those the chest and
// castle-item steps placed included. Seeded with the player's seed.
WarplessDecisions makeWarpless(RomImage& image, std::int64_t playersSeed);

}  // namespace brimvale::items
