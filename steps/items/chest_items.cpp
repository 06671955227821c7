#include <array>
#include <vector>

#include "core/brimvale_generator.h"
#include "core/random_source.h"
#include "steps/items/item_codes.h"

namespace brimvale {

namespace {

// The items won from the Hammer Bros of the world maps; 0 is an empty place.
constexpr std::int64_t kHammerBrosItemTable = 0x16190;
constexpr std::int64_t kHammerBrosItemCount = 64;

// The four chests inside stages, in the order they are filled.
constexpr std::array<std::int64_t, 4> kStageChests{0xCE9F, 0xDA3F, 0xD0E2, 0xC427};

}  // namespace

void BrimvaleGenerator::shuffleHammerBrosItems(std::int64_t seed) {
    RandomSource random(seed);

    std::vector<std::int64_t> places;
    std::vector<std::uint8_t> itemCodes;
    for (std::int64_t offset = kHammerBrosItemTable;
         offset < kHammerBrosItemTable + kHammerBrosItemCount; ++offset) {
        const std::uint8_t item = romImage.byte(offset);
        if (item != 0) {
            places.push_back(offset);
            itemCodes.push_back(item);
        }
    }
    random.forwardShuffle(itemCodes, 0, itemCodes.size());
    for (std::size_t k = 0; k < places.size(); ++k) {
        romImage.setByte(places[k], itemCodes[k]);
    }

    for (const std::int64_t chest : kStageChests) {
        romImage.setByte(chest, static_cast<std::uint8_t>(random.below(items::kItemCodeCount) + 1));
    }
}

}  // namespace brimvale
