/*
 * Moves the map objects' item bytes among their non-empty places and fills the four stage chests
 * with fresh draws, all from one stream started at the seed with no draws skipped. The decisions
 * list the map objects first in table order, then the chests in kStageChests order.
 */
#include "steps/items/chest_items.h"

#include <vector>

#include "core/random_source.h"
#include "steps/items/item_codes.h"
#include "steps/items/item_places.h"

namespace brimvale::items {

ChestDecisions shuffleHammerBrosItems(RomImage& image, std::int64_t seed) {
    RandomSource random(seed);

    std::vector<std::int64_t> places;
    std::vector<std::uint8_t> itemCodes;
    // Zero bytes are skipped, so empty places stay empty and the set of items is kept; only their
    // places change.
    for (std::int64_t offset = kHammerBrosItemTable; offset < kHammerBrosItemTable + kHammerBrosItemCount; ++offset) {
        const std::uint8_t item = image.byte(offset);
        if (item != 0) {
            places.push_back(offset);
            itemCodes.push_back(item);
        }
    }
    random.forwardShuffle(itemCodes, 0, itemCodes.size());
    ChestDecisions decisions;
    decisions.places.reserve(places.size() + kStageChests.size());
    for (std::size_t k = 0; k < places.size(); ++k) {
        image.setByte(places[k], itemCodes[k]);
        decisions.places.push_back(
            {places[k], ItemPlace::hammerBros, static_cast<int>(places[k] - kHammerBrosItemTable), itemCodes[k]});
    }
    for (std::size_t k = 0; k < kStageChests.size(); ++k) {
        // The chest draws come from the same stream, after the shuffle, and can be any code from 1
        // to 13.
        const auto item = static_cast<std::uint8_t>(random.below(kItemCodeCount) + 1);
        image.setByte(kStageChests[k], item);
        decisions.places.push_back({kStageChests[k], ItemPlace::stageChest, static_cast<int>(k), item});
    }
    return decisions;
}

}  // namespace brimvale::items
