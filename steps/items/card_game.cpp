/*
 * Lays out the card game's 18 cards and deals prizes to its six faces, each step using its own
 * random stream started at the seed with one draw skipped. The layout is a permutation of the
 * fixed face list. The prize step writes the special-prize bytes as defaults first, then
 * overwrites them if a face takes prize 14.
 */
#include "steps/items/card_game.h"

#include <utility>

#include "core/random_source.h"

namespace brimvale::items {

CardLayoutDecisions shuffleNGame(RomImage& image, std::int64_t seed) {
    RandomSource random(seed);
    random.discard(1);
    auto faces = kCardFaces;
    // A shuffle only reorders, so each face keeps its count of cards.
    random.forwardShuffle(faces, 0, faces.size());
    image.writeBytes(kCardLayout, faces);
    CardLayoutDecisions decisions;
    decisions.faces = faces;
    return decisions;
}

CardPrizeDecisions randomizeNGamePrizes(RomImage& image, std::int64_t seed) {
    RandomSource random(seed);
    random.discard(1);
    // These defaults remain whenever prize 14 is not among the six codes dealt out of the twelve.
    image.setByte(kSpecialFaceA, 0xFF);
    image.setByte(kPrizePatchB, 0x0F);
    image.setByte(kSpecialFaceC, 0x0F);
    image.setByte(kPrizePatchE, 0xDE);

    // The first six places of a forward shuffle of the prize list, one face
    // written as each place is settled.
    auto prizes = kPrizeCodes;
    CardPrizeDecisions decisions;
    static_assert(std::tuple_size_v<decltype(decisions.prizes)> == kFaceCount);
    for (int face = 0; face < kFaceCount; ++face) {
        const auto f = static_cast<std::size_t>(face);
        // j runs from f to 11, so face 0 picks among all 12 codes and face 5 among the last 7; a
        // picked code is swapped out of reach, so no two faces share a prize.
        const std::size_t j = f + static_cast<std::size_t>(random.below(prizes.size() - f));
        std::swap(prizes[f], prizes[j]);
        image.setByte(kPrizeTable + face, prizes[f]);
        decisions.prizes[f] = prizes[f];
        if (prizes[f] == kSpecialPrize) {
            image.setByte(kSpecialFaceA, static_cast<std::uint8_t>(face));
            image.setByte(kSpecialFaceC, static_cast<std::uint8_t>(face));
            image.setByte(kSpecialPrizeD, 0xF0);
        }
    }
    return decisions;
}

}  // namespace brimvale::items
