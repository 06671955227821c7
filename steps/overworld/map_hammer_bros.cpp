#include "steps/overworld/map_hammer_bros.h"

#include "core/random_source.h"

namespace brimvale::overworld {

void randomizeHammerBros(RomImage& image, std::int64_t seed) {
    RandomSource random(seed);
    random.discard(1);
    for (std::int64_t offset = kMapEnemyKinds; offset <= kMapEnemyKindsEnd; ++offset) {
        const std::uint8_t kind = image.byte(offset);
        if (kind < 2 || kind > 7) {
            continue;
        }
        if (random.below(9) == 8) {
            image.setByte(offset, 0x0B);
        } else {
            image.setByte(offset, static_cast<std::uint8_t>(3 + (random.draw() & 3)));
        }
    }
}

void hammerTheLocks(RomImage& image) {
    image.writeBytes(kLockRoutine, kLockRoutineBytes);
    image.writeBytes(kLockCall, kLockCallBytes);
}

}  // namespace brimvale::overworld
