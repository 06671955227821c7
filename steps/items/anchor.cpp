/*
 * Draws the item the anchor is to act like, patches the item bank to match and returns that item
 * for the fold to record.
 */
#include "steps/items/anchor.h"

#include "core/random_source.h"

namespace brimvale::items {

AnchorDecisions reassignAnchor(RomImage& image, std::int64_t seed) {
    RandomSource random(seed);
    // Two draws are skipped first, then below(10) + 1 gives 1 to 10; a draw of 9 becomes item 10,
    // which is written as 13.
    random.discard(2);
    auto item = static_cast<std::uint8_t>(random.below(10) + 1);
    if (item == 10) {
        item = kItemInPlaceOfTen;
    }

    image.writeBytes(kAnchorSwapRoutine, swapRoutine(item));
    // Only items 1 to 8 need the shared handler plus the call into the swap routine.
    if (item <= kLastSwappedItem) {
        image.setWord(kAnchorHandlerWord, kSwappedItemsHandler);
        image.writeBytes(kAnchorCallSite, kCallSwapRoutine);
    } else if (item == 9) {
        image.setWord(kAnchorHandlerWord, kItem9Handler);
    } else {
        image.setWord(kAnchorHandlerWord, kItem13Handler);
    }
    return {item};
}

}  // namespace brimvale::items
