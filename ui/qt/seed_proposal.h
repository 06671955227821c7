#pragma once

#include <cstdint>

namespace brimvale {

inline constexpr std::uint64_t kSeedProposalLimit = 1000000000000ULL;  // proposals have up to 12 digits

// The seed the window proposes at a given time: the first draw of an engine
// seeded with the low 32 bits of the seconds since 1970, below 10^12. Two
// proposals within the same second are equal.
std::int64_t proposeSeed(std::int64_t secondsSinceEpoch);

}  // namespace brimvale
