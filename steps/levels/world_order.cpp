#include "steps/levels/world_order.h"

#include <numeric>

#include "core/brimvale_generator.h"
#include "core/random_source.h"

namespace brimvale {

// Worlds 1 to 7 come up in a drawn order, World 8 last: the start world byte
// and a next-world table hold the order, and a small routine called where the
// game advances its world number reads the table.
void BrimvaleGenerator::shuffleWorldOrder(std::int64_t seed) {
    RandomSource random(seed);
    random.discard(kWorldOrderDiscards);
    std::array<int, 8> order{};
    std::iota(order.begin(), order.end(), 0);
    random.forwardShuffle(order, 0, kShuffledWorlds);

    romImage.setByte(kStartWorldOffset, static_cast<std::uint8_t>(order[0]));
    for (std::size_t k = 0; k + 1 < order.size(); ++k) {
        romImage.setByte(kNextWorldTable + order[k], static_cast<std::uint8_t>(order[k + 1]));
    }
    romImage.writeBytes(kNextWorldRoutineOffset, kNextWorldRoutine);
    romImage.writeBytes(kNextWorldCallOffset, kNextWorldCall);
}

}  // namespace brimvale
