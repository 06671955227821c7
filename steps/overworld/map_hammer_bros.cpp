/*
 * Rewrites the kinds of the enemies standing on the world maps using a seeded engine. It also
 * patches in the routine and the call that let the hammer open fortress locks.
 */
#include "steps/overworld/map_hammer_bros.h"

#include "core/random_source.h"

namespace brimvale::overworld {

MapBrosDecisions randomizeHammerBros(RomImage& image, std::int64_t seed) {
    RandomSource random(seed);
    random.discard(1);
    MapBrosDecisions decisions;
    for (std::int64_t offset = kMapEnemyKinds; offset <= kMapEnemyKindsEnd; ++offset) {
        const std::uint8_t kind = image.byte(offset);
        if (kind < 2 || kind > 7) {
            continue;
        }
        // The 1-in-9 test takes one draw. Only when it fails is a second draw taken for kinds 3 to
        // 6, so the number of draws varies by object.
        const auto now = random.below(9) == 8 ? std::uint8_t{0x0B} : static_cast<std::uint8_t>(3 + (random.draw() & 3));
        image.setByte(offset, now);
        const auto place = static_cast<int>(offset - kMapEnemyKinds);
        // Byte 0x16152 is place 10, which gives World 2, slot 1.
        decisions.objects.push_back({place / kMapObjectSlots + 1, place % kMapObjectSlots, offset, kind, now});
    }
    return decisions;
}

HammerLockDecisions hammerTheLocks(RomImage& image) {
    image.writeBytes(kLockRoutine, kLockRoutineBytes);
    image.writeBytes(kLockCall, kLockCallBytes);
    return {};
}

}  // namespace brimvale::overworld
