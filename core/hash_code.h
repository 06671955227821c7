#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace brimvale {

inline constexpr std::string_view kHashVersionText = "V1.1";

// The six hash bytes of a seed and flags text (Pearson hashing with a
// permutation drawn from the seed).
std::array<std::uint8_t, 6> hashBytes(std::int64_t seed, const std::string& flags);

// The symbol index 0 to 11 shown in each row.
std::array<int, 6> hashSymbols(std::int64_t seed, const std::string& flags);

}  // namespace brimvale
