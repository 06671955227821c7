/*
 * Deals the seven warp-zone destinations from a seeded partial Fisher–Yates shuffle of the eight
 * world indexes, writing each into its byte's low nibble and recording it numbered from one.
 */
#include "steps/overworld/warp_zones.h"

#include <utility>

#include "core/random_source.h"

namespace brimvale::overworld {

WarpDecisions randomizeWhistleWorlds(RomImage& image, std::int64_t seed) {
    RandomSource random(seed);
    random.discard(2);
    WarpDecisions decisions;
    std::array<std::uint8_t, 8> worlds{0, 1, 2, 3, 4, 5, 6, 7};
    for (std::size_t i = 0; i < kWarpDestinations.size(); ++i) {
        // j runs from i to 7, so no world is dealt twice.
        const std::size_t j = i + static_cast<std::size_t>(random.below(worlds.size() - i));
        std::swap(worlds[i], worlds[j]);
        image.setLowNibble(kWarpDestinations[i], worlds[i]);
        decisions.destinations.push_back(worlds[i] + 1);
    }
    return decisions;
}

}  // namespace brimvale::overworld
