#include "core/brimvale_generator.h"
#include "core/random_source.h"
#include "steps/items/item_codes.h"

namespace brimvale {

namespace {

// The Princess's gifts for Worlds 1 to 7, one byte each.
constexpr std::int64_t kCastleItemTable = 0x360DE;
constexpr int kCastleItemCount = 7;

}  // namespace

void BrimvaleGenerator::randomizeCastleItems(std::int64_t seed) {
    RandomSource random(seed);
    random.discard(2);
    for (int world = 0; world < kCastleItemCount; ++world) {
        romImage.setByte(kCastleItemTable + world,
                         static_cast<std::uint8_t>(random.below(items::kItemCodeCount) + 1));
    }
}

}  // namespace brimvale
