#include "steps/items/anchor.h"

#include "core/brimvale_generator.h"
#include "core/random_source.h"

namespace brimvale {

namespace {

// Items 1 to 8 share the game's handler at $A5B6 and go through the swap
// routine; items 9 and 13 have handlers of their own.
constexpr std::uint8_t kLastSwappedItem = 8;
constexpr std::uint8_t kItemInPlaceOfTen = 13;
constexpr std::uint16_t kSwappedItemsHandler = 0xA5B6;
constexpr std::uint16_t kItem9Handler = 0xA671;
constexpr std::uint16_t kItem13Handler = 0xA6A1;

constexpr std::array<std::uint8_t, 3> kCallSwapRoutine{0x20, 0x40, 0xB5};  // JSR $B540

}  // namespace

void BrimvaleGenerator::reassignAnchor(std::int64_t seed) {
    RandomSource random(seed);
    random.discard(2);
    auto item = static_cast<std::uint8_t>(random.below(10) + 1);
    if (item == 10) {
        item = kItemInPlaceOfTen;
    }

    romImage.writeBytes(items::kAnchorSwapRoutine, items::swapRoutine(item));
    if (item <= kLastSwappedItem) {
        romImage.setWord(items::kAnchorHandlerWord, kSwappedItemsHandler);
        romImage.writeBytes(items::kAnchorCallSite, kCallSwapRoutine);
    } else if (item == 9) {
        romImage.setWord(items::kAnchorHandlerWord, kItem9Handler);
    } else {
        romImage.setWord(items::kAnchorHandlerWord, kItem13Handler);
    }
}

}  // namespace brimvale
