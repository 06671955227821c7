/*
 * Draws the order of Worlds 1 to 7 from the seed and writes it as a start byte and a next-world
 * chain. It then installs the routine that follows that chain, and the call into it.
 */
#include "steps/levels/world_order.h"

#include <numeric>

#include "core/random_source.h"

namespace brimvale::levels {

WorldOrderDecisions shuffleWorldOrder(RomImage& image, std::int64_t seed) {
    RandomSource random(seed);
    random.discard(kWorldOrderDiscards);
    std::array<int, 8> order{};
    std::iota(order.begin(), order.end(), 0);
    random.forwardShuffle(order, 0, kShuffledWorlds);

    image.setByte(kStartWorldOffset, static_cast<std::uint8_t>(order[0]));
    // An order of 2,0,5,… stores 0 at table entry 2. Index 7 comes last, so it gets no successor
    // entry.
    for (std::size_t k = 0; k + 1 < order.size(); ++k) {
        image.setByte(kNextWorldTable + order[k], static_cast<std::uint8_t>(order[k + 1]));
    }
    image.writeBytes(kNextWorldRoutineOffset, kNextWorldRoutine);
    image.writeBytes(kNextWorldCallOffset, kNextWorldCall);
    WorldOrderDecisions decisions;
    for (std::size_t k = 0; k < order.size(); ++k) {
        // Reported as world numbers 1 to 8, one above each index.
        decisions.order[k] = order[k] + 1;
    }
    return decisions;
}

}  // namespace brimvale::levels
