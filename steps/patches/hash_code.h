#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/game_address.h"
#include "core/rom_image.h"
#include "steps/assembled_routines.h"

namespace brimvale::patches {

// A routine in the fixed bank copies the sprite table into the sprite
// buffer, eight bytes a row, last row first (steps/patches/asm/hash_copy.s);
// the game's frame code jumps to it from the hook.
inline constexpr std::uint16_t kCopyRoutineAddress = assembled::hash_copy::kOrigin;
inline constexpr std::uint16_t kSpriteTableAddress = assembled::hash_copy::kSpriteTable;
inline constexpr std::int64_t kCopyRoutineOffset = kFixedBank.offsetOf(kCopyRoutineAddress);
inline constexpr const auto& kCopyRoutine = assembled::hash_copy::kBytes;
static_assert(assembled::sameBank(assembled::hash_copy::kBank, kFixedBank));
inline constexpr std::int64_t kHashHookOffset = 0x317B1;
inline constexpr std::array<std::uint8_t, 3> kHashHook = jmp(kCopyRoutineAddress);
// Six rows of two sprites, four bytes a sprite.
inline constexpr std::int64_t kSpriteTableOffset = 0x3E940;
inline constexpr std::int64_t kSpriteTableSize = 48;

// The tiles of the twelve symbols, as 8x16 sprite tile numbers: the left
// half, and the right half or 0 where the right half is the left tile
// mirrored.
struct HashSymbolTiles {
    std::uint8_t left;
    std::uint8_t right;
};
// clang-format off
inline constexpr std::array<HashSymbolTiles, 12> kHashSymbolTiles{{
    {0x91, 0}, {0x93, 0}, {0x95, 0}, {0x9B, 0x99}, {0xA3, 0x99}, {0xAB, 0x99},
    {0xAD, 0x99}, {0xA1, 0xAF}, {0x89, 0xB1}, {0xB9, 0xBB}, {0xBD, 0}, {0xD5, 0},
}};
// clang-format on

// The six hash bytes of a seed and flags text (Pearson hashing with a
// permutation drawn from the seed).
std::array<std::uint8_t, 6> hashBytes(std::int64_t seed, const std::string& flags);

// The symbol index 0 to 11 shown in each row.
std::array<int, 6> hashSymbols(std::int64_t seed, const std::string& flags);

// Installs the routine that shows the column of six symbols and writes the
// symbols of this seed and flags text into its sprite table.
void addHashCode(RomImage& image, std::int64_t seed, const std::string& flags);
// The same with the symbols hashSymbols gave (a generation draws them once
// for its record and for the game).
void addHashCode(RomImage& image, const std::array<int, 6>& symbols);

}  // namespace brimvale::patches
