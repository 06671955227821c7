#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "core/random_source.h"
#include "core/rom_image.h"
#include "core/stage_headers.h"
#include "steps/items/item_decisions.h"

namespace brimvale::items {

// The block groups, checked in this order: a power-up block of a kind in a
// group is given a kind drawn from the same group. All kinds of one group
// share their group bits, so only the id nibble changes.
inline constexpr std::array<std::uint8_t, 3> kBlockGroup0{0x10, 0x11, 0x12};
inline constexpr std::array<std::uint8_t, 4> kBlockGroup1{0x16, 0x17, 0x18, 0x1B};
inline constexpr std::array<std::uint8_t, 3> kBlockGroup2{0x21, 0x22, 0x23};
inline constexpr std::array<std::uint8_t, 3> kBlockGroup3{0x24, 0x25, 0x26};
inline constexpr std::array<std::span<const std::uint8_t>, 4> kBlockGroups{kBlockGroup0, kBlockGroup1, kBlockGroup2,
                                                                           kBlockGroup3};

// Blocks that are drawn for like any other but never written.
inline constexpr std::array<std::int64_t, 3> kProtectedBlocks{0x22D72, 0x2BB16, 0x2B8FE};

// Gives every power-up block in the object list of one stage a kind of its
// own group, one draw per block. A skipped stage costs nothing. Throws
// GenerationError if the list runs past the end of the image.
StageBlockChanges randomizeStageBlocks(RomImage& image, RandomSource& random, const StageHeader& stage);

// The item-block step: every stage of the stage header table in its order.
ItemBlockDecisions randomizeItemBlocks(RomImage& image, std::int64_t seed);

}  // namespace brimvale::items
