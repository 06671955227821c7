#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace brimvale {

// The texts the letters and king speeches are picked from. Each entry is
// ASCII with "#" as the row break, never ends in "#" and never holds "|".
// The order of the entries is part of the output: the shuffles index them.
inline constexpr std::size_t kLetterPoolSize = 57;
inline constexpr std::size_t kBowserPoolSize = 18;
inline constexpr std::size_t kKingPoolSize = 41;

// What every entry of a pool keeps to: at most `rows` rows, at most
// `rowLength` characters in a row, at most `characters` characters in all
// (row breaks included).
struct PoolLimits {
    int rows;
    int rowLength;
    int characters;
};

inline constexpr PoolLimits kLetterLimits{8, 21, 125};
inline constexpr PoolLimits kBowserLimits{6, 23, 87};
inline constexpr PoolLimits kKingLimits{6, 20, 106};

std::span<const std::string_view> princessLetterPool();
std::span<const std::string_view> bowserLetterPool();
std::span<const std::string_view> kingSpeechPool();

// The three pools one letters step works with.
struct TextPools {
    std::span<const std::string_view> letters;
    std::span<const std::string_view> bowserLetters;
    std::span<const std::string_view> kingSpeeches;
};

inline TextPools gameTextPools() { return {princessLetterPool(), bowserLetterPool(), kingSpeechPool()}; }

// True when no entry of the pool is empty (a short initializer list would
// leave empty entries at the end of a fixed-size table).
template <class Pool>
constexpr bool everyEntryFilled(const Pool& pool) {
    for (const std::string_view entry : pool) {
        if (entry.empty()) {
            return false;
        }
    }
    return true;
}

}  // namespace brimvale
