#pragma once

#include <cstdint>

#include "core/rom_image.h"

namespace brimvale::items {

// Shuffles the map Hammer Bros' items among their places and fills the four
// stage chests with drawn items.
void shuffleHammerBrosItems(RomImage& image, std::int64_t seed);

// Draws the Princess's gift of each of Worlds 1 to 7.
void randomizeCastleItems(RomImage& image, std::int64_t seed);

// Takes every Warp Whistle out of the item places, those the chest and
// castle-item steps placed included. Seeded with the player's seed.
void makeWarpless(RomImage& image, std::int64_t playersSeed);

}  // namespace brimvale::items
