/*
 * Draws the Princess's gift for each of Worlds 1 to 7 in order, after skipping two draws, and
 * writes each into the castle item table as it records it.
 */
#include "core/random_source.h"
#include "steps/items/chest_items.h"
#include "steps/items/item_codes.h"
#include "steps/items/item_places.h"

namespace brimvale::items {

CastleItemDecisions randomizeCastleItems(RomImage& image, std::int64_t seed) {
    RandomSource random(seed);
    random.discard(2);
    CastleItemDecisions decisions;
    static_assert(std::tuple_size_v<decltype(decisions.gifts)> == kCastleItemCount);
    for (int world = 0; world < kCastleItemCount; ++world) {
        // below(13) + 1 spans codes 1 to 13, so a gift can be the anchor or the Warp Whistle, and
        // worlds can repeat an item.
        const auto item = static_cast<std::uint8_t>(random.below(kItemCodeCount) + 1);
        image.setByte(kCastleItemTable + world, item);
        decisions.gifts[static_cast<std::size_t>(world)] = item;
    }
    return decisions;
}

}  // namespace brimvale::items
