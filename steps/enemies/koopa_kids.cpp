#include "steps/enemies/koopa_kids.h"

#include "core/brimvale_generator.h"
#include "core/random_source.h"

namespace brimvale {

using namespace enemies;

void BrimvaleGenerator::randomizeKoopaKidHP(std::int64_t seed) {
    RandomSource random(seed);
    random.discard(2);
    romImage.writeBytes(kClampCall, kClampCallBytes);
    romImage.writeBytes(kClampRoutine, kClampRoutineBytes);
    romImage.writeBytes(kStompCheckRoutine, kStompCheckBytes);
    romImage.setByte(kStompPatch, kStompPatchByte);
    for (int world = 0; world < kKoopaKidCount; ++world) {
        romImage.setByte(kHpTable + world, static_cast<std::uint8_t>(random.below(kMostStomps) + 1));
    }
    romImage.writeBytes(kStompCheckJump, kStompCheckJumpBytes);
}

void BrimvaleGenerator::swapKoopaKidEarthquakes(std::int64_t seed) {
    RandomSource random(seed);
    random.discard(2);
    const auto first = random.below(kKoopaKidCount);
    auto second = random.below(kKoopaKidCount);
    while (second == first) {
        second = random.below(kKoopaKidCount);
    }
    romImage.setByte(kFirstEarthquake, static_cast<std::uint8_t>(first));
    romImage.setByte(kSecondEarthquake, static_cast<std::uint8_t>(second));
}

}  // namespace brimvale
