#pragma once

#include <cstdint>

namespace brimvale::items {

// The game's inventory item numbers the item steps deal in.
inline constexpr std::uint8_t kAnchor = 10;
inline constexpr std::uint8_t kWarpWhistle = 12;
inline constexpr int kItemCodeCount = 13;  // codes 1 to 13

}  // namespace brimvale::items
