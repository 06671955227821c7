#include "core/random_source.h"
#include "steps/items/chest_items.h"
#include "steps/items/item_codes.h"
#include "steps/items/item_places.h"

namespace brimvale::items {

namespace {

// An item code from 1 to 13 other than the whistle, drawn again until it is.
std::uint8_t replacementItem(RandomSource& random) {
    std::uint8_t item = kWarpWhistle;
    while (item == kWarpWhistle) {
        item = static_cast<std::uint8_t>(random.below(kItemCodeCount) + 1);
    }
    return item;
}

void replaceWhistle(RomImage& image, RandomSource& random, std::int64_t offset) {
    if (image.byte(offset) == kWarpWhistle) {
        image.setByte(offset, replacementItem(random));
    }
}

}  // namespace

void makeWarpless(RomImage& image, std::int64_t playersSeed) {
    RandomSource random(playersSeed);
    random.discard(3);
    for (int i = 0; i < kHammerBrosItemCount; ++i) {
        replaceWhistle(image, random, kHammerBrosItemTable + i);
    }
    for (int i = 0; i < kCastleItemCount; ++i) {
        replaceWhistle(image, random, kCastleItemTable + i);
    }
    // The game's own whistle places always get a new item.
    for (const std::int64_t spot : kWhistleSpots) {
        image.setByte(spot, replacementItem(random));
    }
    for (const std::int64_t chest : kStageChests) {
        replaceWhistle(image, random, chest);
    }
}

}  // namespace brimvale::items
