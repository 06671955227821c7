#pragma once

#include <cstdint>
#include <optional>

namespace brimvale {

inline constexpr std::uint64_t kSeedProposalLimit = 1000000000000ULL;  // proposals have up to 12 digits

// The seed the window proposes at a given time: the first draw of an engine
// seeded with the low 32 bits of the seconds since 1970, below 10^12; when
// that is the seed already shown, the next draw, so that "New Seed" always
// proposes another seed, even when pressed twice within a second.
std::int64_t proposeSeed(std::int64_t secondsSinceEpoch, std::optional<std::int64_t> shown = std::nullopt);

}  // namespace brimvale
