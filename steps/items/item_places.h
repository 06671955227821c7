#pragma once

#include <array>
#include <cstdint>

namespace brimvale::items {

// Where the game keeps the items the item steps deal out; the warpless step
// reads the same places back for the whistles the others placed.

// The items won from the Hammer Bros of the world maps; 0 is an empty place.
inline constexpr std::int64_t kHammerBrosItemTable = 0x16190;
inline constexpr int kHammerBrosItemCount = 64;

// The Princess's gifts for Worlds 1 to 7, one byte each.
inline constexpr std::int64_t kCastleItemTable = 0x360DE;
inline constexpr int kCastleItemCount = 7;

// The four chests inside stages, in the order they are filled.
inline constexpr std::array<std::int64_t, 4> kStageChests{0xCE9F, 0xDA3F, 0xD0E2, 0xC427};

// The two places the game itself hides a Warp Whistle.
inline constexpr std::array<std::int64_t, 2> kWhistleSpots{0xD36A, 0x3B14B};

}  // namespace brimvale::items
