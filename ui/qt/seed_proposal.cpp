#include "ui/qt/seed_proposal.h"

#include "core/random_source.h"

namespace brimvale {

std::int64_t proposeSeed(std::int64_t secondsSinceEpoch) {
    RandomSource engine(secondsSinceEpoch);  // keeps the low 32 bits
    return static_cast<std::int64_t>(engine.draw() % kSeedProposalLimit);
}

}  // namespace brimvale
