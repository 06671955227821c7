#include "steps/enemies/koopa_kids.h"

namespace brimvale::enemies {

void randomizeKoopaKidHP(RomImage& image, std::int64_t seed) {
    RandomSource random(seed);
    random.discard(2);
    image.writeBytes(kClampCall, kClampCallBytes);
    image.writeBytes(kClampRoutine, kClampRoutineBytes);
    image.writeBytes(kStompCheckRoutine, kStompCheckBytes);
    image.setByte(kStompPatch, kStompPatchByte);
    for (int world = 0; world < kKoopaKidCount; ++world) {
        image.setByte(kHpTable + world, static_cast<std::uint8_t>(random.below(kMostStomps) + 1));
    }
    image.writeBytes(kStompCheckJump, kStompCheckJumpBytes);
}

void swapKoopaKidEarthquakes(RomImage& image, std::int64_t seed) {
    RandomSource random(seed);
    random.discard(2);
    const auto first = random.below(kKoopaKidCount);
    auto second = random.below(kKoopaKidCount);
    while (second == first) {
        second = random.below(kKoopaKidCount);
    }
    image.setByte(kFirstEarthquake, static_cast<std::uint8_t>(first));
    image.setByte(kSecondEarthquake, static_cast<std::uint8_t>(second));
}

}  // namespace brimvale::enemies
