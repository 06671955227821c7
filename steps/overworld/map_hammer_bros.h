#pragma once

#include <array>
#include <cstdint>

#include "core/game_address.h"
#include "core/rom_image.h"
#include "steps/assembled_routines.h"
#include "steps/overworld/overworld_decisions.h"

namespace brimvale::overworld {

// The kind codes of the enemies standing on the world maps.
inline constexpr std::int64_t kMapEnemyKinds = 0x16148;
// Each world has this many map object slots, one kind byte each.
inline constexpr int kMapObjectSlots = 9;
inline constexpr std::int64_t kMapEnemyKindsEnd = 0x1617F;  // last byte

// Where each map object starts, one byte per slot of every world: its Y and
// X in pixels (a map tile is 16 pixels square) and its screen.
inline constexpr std::int64_t kMapObjectY = 0x16070;
inline constexpr std::int64_t kMapObjectScreen = 0x160B8;
inline constexpr std::int64_t kMapObjectX = 0x16100;
inline constexpr int kMapTilePixels = 16;

// The routine that lets the hammer break a fortress lock, in the item bank
// (steps/overworld/asm/lock_check.s), and the call into it from the map's
// hammer code.
inline constexpr std::uint16_t kLockRoutineAddress = assembled::lock_check::kOrigin;
inline constexpr std::int64_t kLockRoutine = kItemBank.offsetOf(kLockRoutineAddress);
inline constexpr const auto& kLockRoutineBytes = assembled::lock_check::kBytes;
static_assert(assembled::sameBank(assembled::lock_check::kBank, kItemBank));
inline constexpr std::int64_t kLockCall = 0x346D5;
// NOP, then the call: four bytes in place of the game's four.
inline constexpr std::array<std::uint8_t, 4> kLockCallBytes{kNopOpcode, jsr(kLockRoutineAddress)[0],
                                                            jsr(kLockRoutineAddress)[1], jsr(kLockRoutineAddress)[2]};
// The routine ends before the anchor's swap routine.
static_assert(kLockRoutine + static_cast<std::int64_t>(kLockRoutineBytes.size()) <=
              kItemBank.offsetOf(assembled::anchor_swap::kOrigin));

// Gives every map enemy of kind 2 to 7 a new kind: 0x0B with chance 1/9,
// otherwise one of 3 to 6.
MapBrosDecisions randomizeHammerBros(RomImage& image, std::int64_t seed);

// Lets the hammer break fortress locks.
HammerLockDecisions hammerTheLocks(RomImage& image);

}  // namespace brimvale::overworld
