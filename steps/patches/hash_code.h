#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace brimvale {

inline constexpr std::string_view kHashVersionText = "V1.1";

// The tiles of the twelve symbols, as 8x16 sprite tile numbers: the left
// half, and the right half or 0 where the right half is the left tile
// mirrored.
struct HashSymbolTiles {
    std::uint8_t left;
    std::uint8_t right;
};
inline constexpr std::array<HashSymbolTiles, 12> kHashSymbolTiles{{
    {0x91, 0}, {0x93, 0}, {0x95, 0}, {0x9B, 0x99}, {0xA3, 0x99}, {0xAB, 0x99},
    {0xAD, 0x99}, {0xA1, 0xAF}, {0x89, 0xB1}, {0xB9, 0xBB}, {0xBD, 0}, {0xD5, 0},
}};

// The six hash bytes of a seed and flags text (Pearson hashing with a
// permutation drawn from the seed).
std::array<std::uint8_t, 6> hashBytes(std::int64_t seed, const std::string& flags);

// The symbol index 0 to 11 shown in each row.
std::array<int, 6> hashSymbols(std::int64_t seed, const std::string& flags);

}  // namespace brimvale
