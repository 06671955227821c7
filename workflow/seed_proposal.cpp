/*
 * Proposes a seed below kSeedProposalLimit from an engine seeded by the time, drawing again while
 * it equals the seed already shown.
 */
#include "workflow/seed_proposal.h"

#include "core/random_source.h"

namespace brimvale {

std::int64_t proposeSeed(std::int64_t secondsSinceEpoch, std::optional<std::int64_t> shown) {
    RandomSource engine(secondsSinceEpoch);  // keeps the low 32 bits
    std::int64_t seed = 0;
    do {
        seed = static_cast<std::int64_t>(engine.draw() % kSeedProposalLimit);
    } while (shown && seed == *shown);
    return seed;
}

}  // namespace brimvale
