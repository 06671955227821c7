/*
 * Two steps that each seed their own random source from the seed, skip its first two draws, write
 * into the Koopa Kids' bank and return their choices as plain values. The HP step installs the
 * clamp call and routine, the stomp check routine and one patched byte, fills the seven-entry HP
 * table, and then writes the jump into the stomp check.
 */
#include "steps/enemies/koopa_kids.h"

namespace brimvale::enemies {

KoopaKidHpDecisions randomizeKoopaKidHP(RomImage& image, std::int64_t seed) {
    RandomSource random(seed);
    random.discard(2);
    image.writeBytes(kClampCall, kClampCallBytes);
    image.writeBytes(kClampRoutine, kClampRoutineBytes);
    image.writeBytes(kStompCheckRoutine, kStompCheckBytes);
    image.setByte(kStompPatch, kStompPatchByte);
    KoopaKidHpDecisions decisions;
    static_assert(std::tuple_size_v<decltype(decisions.stomps)> == kKoopaKidCount);
    for (int world = 0; world < kKoopaKidCount; ++world) {
        // below(kMostStomps) plus one gives 1 to 5 stomps, the same value going to the table byte
        // and to the decision.
        const auto stomps = static_cast<std::uint8_t>(random.below(kMostStomps) + 1);
        image.setByte(kHpTable + world, stomps);
        decisions.stomps[static_cast<std::size_t>(world)] = stomps;
    }
    // The jump is written only after the routine and the table it reads are in place.
    image.writeBytes(kStompCheckJump, kStompCheckJumpBytes);
    return decisions;
}

EarthquakeDecisions swapKoopaKidEarthquakes(RomImage& image, std::int64_t seed) {
    RandomSource random(seed);
    random.discard(2);
    const auto first = random.below(kKoopaKidCount);
    auto second = random.below(kKoopaKidCount);
    // Re-draws until the second world differs from the first. The bytes keep worlds 0 to 6, while
    // the decision holds them as 1 to 7.
    while (second == first) {
        second = random.below(kKoopaKidCount);
    }
    image.setByte(kFirstEarthquake, static_cast<std::uint8_t>(first));
    image.setByte(kSecondEarthquake, static_cast<std::uint8_t>(second));
    return {{static_cast<int>(first) + 1, static_cast<int>(second) + 1}};
}

}  // namespace brimvale::enemies
