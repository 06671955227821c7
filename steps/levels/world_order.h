#pragma once

#include <array>
#include <cstdint>

#include "core/game_address.h"
#include "core/rom_image.h"
#include "steps/assembled_routines.h"
#include "steps/levels/level_decisions.h"

namespace brimvale::levels {

// Draws thrown away before the order is drawn.
inline constexpr int kWorldOrderDiscards = 2;
// Worlds 1 to 7 are shuffled (indexes 0 to 6); World 8 (index 7) stays last.
inline constexpr int kShuffledWorlds = 7;

// The index of the world the game starts in.
inline constexpr std::int64_t kStartWorldOffset = 0x30CC3;
// Entry w: the index of the world played after world w + 1, in the world
// bank right behind the routine that reads it.
inline constexpr std::uint16_t kNextWorldTableAddress = assembled::next_world::kNextWorldTable;
inline constexpr std::int64_t kNextWorldTable = kWorldBank.offsetOf(kNextWorldTableAddress);
static_assert(kNextWorldTable == 0x3DF2A, "the routine reads the table the step writes");

// The routine that sets the world number from the table
// (steps/levels/asm/next_world.s).
inline constexpr std::uint16_t kNextWorldRoutineAddress = assembled::next_world::kOrigin;
inline constexpr std::int64_t kNextWorldRoutineOffset = kWorldBank.offsetOf(kNextWorldRoutineAddress);
inline constexpr const auto& kNextWorldRoutine = assembled::next_world::kBytes;
static_assert(assembled::sameBank(assembled::next_world::kBank, kWorldBank));
static_assert(kNextWorldRoutineOffset + static_cast<std::int64_t>(kNextWorldRoutine.size()) <= kNextWorldTable);
// Where the game advances its world number: a call to the routine.
inline constexpr std::int64_t kNextWorldCallOffset = 0x3D0A1;
inline constexpr std::array<std::uint8_t, 3> kNextWorldCall = jsr(kNextWorldRoutineAddress);

// Worlds 1 to 7 come up in a drawn order, World 8 last: the start world byte
// and a next-world table hold the order, and a small routine called where the
// game advances its world number reads the table.
WorldOrderDecisions shuffleWorldOrder(RomImage& image, std::int64_t seed);

}  // namespace brimvale::levels
