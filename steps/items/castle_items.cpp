#include "core/random_source.h"
#include "steps/items/chest_items.h"
#include "steps/items/item_codes.h"
#include "steps/items/item_places.h"

namespace brimvale::items {

void randomizeCastleItems(RomImage& image, std::int64_t seed) {
    RandomSource random(seed);
    random.discard(2);
    for (int world = 0; world < kCastleItemCount; ++world) {
        image.setByte(kCastleItemTable + world, static_cast<std::uint8_t>(random.below(kItemCodeCount) + 1));
    }
}

}  // namespace brimvale::items
