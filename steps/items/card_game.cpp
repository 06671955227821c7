#include "steps/items/card_game.h"

#include <utility>

#include "core/brimvale_generator.h"
#include "core/random_source.h"

namespace brimvale {

using namespace items;

void BrimvaleGenerator::shuffleNGame(std::int64_t seed) {
    RandomSource random(seed);
    random.discard(1);
    auto faces = kCardFaces;
    random.forwardShuffle(faces, 0, faces.size());
    romImage.writeBytes(kCardLayout, faces);
}

void BrimvaleGenerator::randomizeNGamePrizes(std::int64_t seed) {
    RandomSource random(seed);
    random.discard(1);
    romImage.setByte(kSpecialFaceA, 0xFF);
    romImage.setByte(kPrizePatchB, 0x0F);
    romImage.setByte(kSpecialFaceC, 0x0F);
    romImage.setByte(kPrizePatchE, 0xDE);

    // The first six places of a forward shuffle of the prize list, one face
    // written as each place is settled.
    auto prizes = kPrizeCodes;
    for (int face = 0; face < kFaceCount; ++face) {
        const auto f = static_cast<std::size_t>(face);
        const std::size_t j = f + static_cast<std::size_t>(random.below(prizes.size() - f));
        std::swap(prizes[f], prizes[j]);
        romImage.setByte(kPrizeTable + face, prizes[f]);
        if (prizes[f] == kSpecialPrize) {
            romImage.setByte(kSpecialFaceA, static_cast<std::uint8_t>(face));
            romImage.setByte(kSpecialFaceC, static_cast<std::uint8_t>(face));
            romImage.setByte(kSpecialPrizeD, 0xF0);
        }
    }
}

}  // namespace brimvale
