#pragma once

#include <cstdint>

namespace brimvale {

// What moves with a level from spot to spot: its tileset and the enemy and
// layout pointers of a world level table entry.
struct LevelPointers {
    int tileset = 0;
    std::uint16_t enemyPointer = 0;
    std::uint16_t layoutPointer = 0;
    bool operator==(const LevelPointers&) const = default;
};

}  // namespace brimvale
