/*
 * Takes the warp whistle out of the item pools. Each Hammer Bros item, castle gift and stage chest
 * whose byte holds the whistle gets another random item. Each of the game's own whistle spots gets
 * one regardless of what it holds. One RandomSource, seeded from the player's seed with three
 * draws thrown away, serves the four passes in a fixed order, so changing that order or any count
 * shifts every later draw. Each write is recorded as a PlacedItem carrying its place kind, index
 * and new item.
 */
#include "core/random_source.h"
#include "steps/items/chest_items.h"
#include "steps/items/item_codes.h"
#include "steps/items/item_places.h"

namespace brimvale::items {

namespace {

// An item code from 1 to 13 other than the whistle, drawn again until it is.
std::uint8_t replacementItem(RandomSource& random) {
    // Starting at the whistle forces at least one draw, and each redraw takes another value from
    // the shared source, so one replacement may use more than one draw.
    std::uint8_t item = kWarpWhistle;
    while (item == kWarpWhistle) {
        item = static_cast<std::uint8_t>(random.below(kItemCodeCount) + 1);
    }
    return item;
}

// place arrives by value with item 0; its item is filled in only for the recorded copy. A byte
// that is not the whistle costs no draw and leaves no record.
void replaceWhistle(RomImage& image, RandomSource& random, PlacedItem place, WarplessDecisions& decisions) {
    if (image.byte(place.offset) == kWarpWhistle) {
        place.item = replacementItem(random);
        image.setByte(place.offset, place.item);
        decisions.replaced.push_back(place);
    }
}

}  // namespace

WarplessDecisions makeWarpless(RomImage& image, std::int64_t playersSeed) {
    RandomSource random(playersSeed);
    random.discard(3);
    WarplessDecisions decisions;
    for (int i = 0; i < kHammerBrosItemCount; ++i) {
        replaceWhistle(image, random, {kHammerBrosItemTable + i, ItemPlace::hammerBros, i, 0}, decisions);
    }
    for (int i = 0; i < kCastleItemCount; ++i) {
        replaceWhistle(image, random, {kCastleItemTable + i, ItemPlace::castleGift, i, 0}, decisions);
    }
    // The game's own whistle places always get a new item.
    for (std::size_t k = 0; k < kWhistleSpots.size(); ++k) {
        const std::uint8_t item = replacementItem(random);
        image.setByte(kWhistleSpots[k], item);
        decisions.replaced.push_back({kWhistleSpots[k], ItemPlace::whistleSpot, static_cast<int>(k), item});
    }
    for (std::size_t k = 0; k < kStageChests.size(); ++k) {
        replaceWhistle(image, random, {kStageChests[k], ItemPlace::stageChest, static_cast<int>(k), 0}, decisions);
    }
    return decisions;
}

}  // namespace brimvale::items
