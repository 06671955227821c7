#include <array>

#include "core/brimvale_generator.h"
#include "core/random_source.h"

namespace brimvale {

namespace {

constexpr std::uint8_t kWarpWhistle = 12;

constexpr std::int64_t kHammerBrosItems = 0x16190;
constexpr int kHammerBrosItemCount = 64;
constexpr std::int64_t kCastleItems = 0x360DE;
constexpr int kCastleItemCount = 7;
// The two places the game itself hides a whistle: always given a new item.
constexpr std::array<std::int64_t, 2> kWhistleSpots{0xD36A, 0x3B14B};
constexpr std::array<std::int64_t, 4> kStageChests{0xCE9F, 0xDA3F, 0xD0E2, 0xC427};

// An item code from 1 to 13 other than the whistle, drawn again until it is.
std::uint8_t replacementItem(RandomSource& random) {
    std::uint8_t item = kWarpWhistle;
    while (item == kWarpWhistle) {
        item = static_cast<std::uint8_t>(random.below(13) + 1);
    }
    return item;
}

void replaceWhistle(RomImage& image, RandomSource& random, std::int64_t offset) {
    if (image.byte(offset) == kWarpWhistle) {
        image.setByte(offset, replacementItem(random));
    }
}

}  // namespace

// Takes every Warp Whistle out of the item tables, including those the chest
// and castle-item steps placed. Seeded with the player's seed.
void BrimvaleGenerator::makeWarpless(std::int64_t seed) {
    RandomSource random(seed);
    random.discard(3);
    for (int i = 0; i < kHammerBrosItemCount; ++i) {
        replaceWhistle(romImage, random, kHammerBrosItems + i);
    }
    for (int i = 0; i < kCastleItemCount; ++i) {
        replaceWhistle(romImage, random, kCastleItems + i);
    }
    for (const std::int64_t spot : kWhistleSpots) {
        romImage.setByte(spot, replacementItem(random));
    }
    for (const std::int64_t chest : kStageChests) {
        replaceWhistle(romImage, random, chest);
    }
}

}  // namespace brimvale
