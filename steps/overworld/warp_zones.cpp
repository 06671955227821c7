#include <array>
#include <utility>

#include "core/brimvale_generator.h"
#include "core/random_source.h"

namespace brimvale {

namespace {

// The destination byte of each warp-zone pipe; the low nibble is the world
// index it leads to. The bytes between them are not destinations.
constexpr std::array<std::int64_t, 7> kWarpDestinations{0x19C51, 0x19C52, 0x19C53, 0x19C55,
                                                         0x19C56, 0x19C57, 0x19C59};

}  // namespace

// Sends the seven warp-zone pipes to seven different worlds out of eight;
// the world left in the last place of the list is the one no pipe reaches.
void BrimvaleGenerator::randomizeWhistleWorlds(std::int64_t seed) {
    RandomSource random(seed);
    random.discard(2);
    std::array<std::uint8_t, 8> worlds{0, 1, 2, 3, 4, 5, 6, 7};
    for (std::size_t i = 0; i < kWarpDestinations.size(); ++i) {
        const std::size_t j = i + static_cast<std::size_t>(random.below(worlds.size() - i));
        std::swap(worlds[i], worlds[j]);
        romImage.setLowNibble(kWarpDestinations[i], worlds[i]);
    }
}

}  // namespace brimvale
