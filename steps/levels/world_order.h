#pragma once

#include <array>
#include <cstdint>

namespace brimvale {

// Draws thrown away before the order is drawn.
inline constexpr int kWorldOrderDiscards = 2;
// Worlds 1 to 7 are shuffled (indexes 0 to 6); World 8 (index 7) stays last.
inline constexpr int kShuffledWorlds = 7;

// The index of the world the game starts in.
inline constexpr std::int64_t kStartWorldOffset = 0x30CC3;
// Entry w: the index of the world played after world w + 1 (read at $9F1A).
inline constexpr std::int64_t kNextWorldTable = 0x3DF2A;

// At $9F10: LDY $0727; LDA $9F1A,Y; STA $0727; RTS.
inline constexpr std::int64_t kNextWorldRoutineOffset = 0x3DF20;
inline constexpr std::array<std::uint8_t, 10> kNextWorldRoutine{0xAC, 0x27, 0x07, 0xB9, 0x1A,
                                                                0x9F, 0x8D, 0x27, 0x07, 0x60};
// Where the game advances its world number: JSR $9F10.
inline constexpr std::int64_t kNextWorldCallOffset = 0x3D0A1;
inline constexpr std::array<std::uint8_t, 3> kNextWorldCall{0x20, 0x10, 0x9F};

}  // namespace brimvale
