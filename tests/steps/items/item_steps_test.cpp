/*
 * Tests the item steps (hammer-table shuffle with chest draws, castle items, card-game layout and
 * prizes, anchor reassignment) by running each on a synthetic image held by a BrimvaleGenerator.
 * Each expected value comes from a twin RandomSource built from the same seed that replays the
 * step's discards and draws in the same order. Because of this, a step that consumed one draw more
 * or less, or drew in another order, fails even when its bytes still look plausible. Byte spans
 * are read before and after a step so both contents and positions can be compared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "generator/brimvale_generator.h"
#include "steps/items/anchor.h"
#include "steps/items/card_game.h"
#include "steps/items/chest_items.h"
#include "support/synthetic_image.h"

namespace brimvale {
namespace {

using namespace items;

// The 64-byte table starts here. The chest offsets are listed in the order the step draws for
// them, since each chest is compared with the next twin draw.
constexpr std::int64_t kHammerItems = 0x16190;
constexpr std::array<std::int64_t, 4> kChests{0xCE9F, 0xDA3F, 0xD0E2, 0xC427};

// Returns a copy of count bytes from offset from, so later writes to the image do not change a
// snapshot taken before the step.
std::vector<std::uint8_t> bytesOf(const RomImage& image, std::int64_t from, std::int64_t count) {
    return image.bytes(from, count);
}

TEST(ChestItems, ShufflesNonEmptyPlacesAndDrawsFourChests) {
    for (std::uint32_t fixture = 1; fixture <= 4; ++fixture) {
        BrimvaleGenerator generator;
        generator.setImage(test_support::buildSyntheticImage(fixture));
        const auto table = bytesOf(generator.rom(), kHammerItems, 64);
        items::shuffleHammerBrosItems(generator.rom(), fixture * 11);
        const auto shuffled = bytesOf(generator.rom(), kHammerItems, 64);

        std::vector<std::uint8_t> items;
        for (std::size_t i = 0; i < 64; ++i) {
            // Empty places stay empty and occupied places stay occupied. The shuffle only moves
            // items among the non-zero places.
            EXPECT_EQ(table[i] == 0, shuffled[i] == 0) << i;
            if (table[i] != 0) items.push_back(table[i]);
        }
        // Comparing both tables sorted shows the 64 bytes are the same multiset, so no item was
        // lost, duplicated or invented.
        auto sortedBefore = table;
        auto sortedAfter = shuffled;
        std::sort(sortedBefore.begin(), sortedBefore.end());
        std::sort(sortedAfter.begin(), sortedAfter.end());
        EXPECT_EQ(sortedBefore, sortedAfter);

        // The twin shuffles the non-empty items, collected in table order, only to spend the same
        // draws as the step. Its result is not compared; the four chest draws that follow must
        // then line up.
        RandomSource twin(fixture * 11);
        twin.forwardShuffle(items, 0, items.size());
        for (const std::int64_t chest : kChests) {
            // below(13) + 1 gives a chest item from 1 to 13.
            EXPECT_EQ(generator.rom().byte(chest), twin.below(13) + 1);
        }
    }
}

// The twin skips the shuffle entirely here, so an all-zero table must cost the step no draws
// before the four chest draws.
TEST(ChestItems, EmptyTableStillTakesTheFourChestDraws) {
    BrimvaleGenerator generator;
    auto image = test_support::buildSyntheticImage(1);
    std::fill_n(image.begin() + kHammerItems, 64, std::uint8_t{0});
    generator.setImage(image);
    items::shuffleHammerBrosItems(generator.rom(), 5);
    RandomSource twin(5);
    for (const std::int64_t chest : kChests) {
        EXPECT_EQ(generator.rom().byte(chest), twin.below(13) + 1);
    }
    EXPECT_EQ(bytesOf(generator.rom(), kHammerItems, 64), std::vector<std::uint8_t>(64, 0));
}

// Two draws are thrown away, then each of the seven bytes from 0x360DE to 0x360E4 inclusive takes
// one draw, in ascending address order.
TEST(CastleItems, SevenDrawsAfterTwoDiscarded) {
    BrimvaleGenerator generator;
    generator.setImage(test_support::buildSyntheticImage(2));
    items::randomizeCastleItems(generator.rom(), 77);
    RandomSource twin(77);
    twin.discard(2);
    for (std::int64_t at = 0x360DE; at <= 0x360E4; ++at) {
        const auto item = generator.rom().byte(at);
        EXPECT_EQ(item, twin.below(13) + 1);
    }
}

TEST(CardGame, LayoutIsAlwaysShuffledFromTheFixedCards) {
    for (std::int64_t seed = 1; seed <= 10; ++seed) {
        BrimvaleGenerator generator;
        generator.setImage(test_support::buildSyntheticImage(static_cast<std::uint32_t>(seed)));
        items::shuffleNGame(generator.rom(), seed);
        const auto layout = bytesOf(generator.rom(), kCardLayout, 18);
        // The 18 cards hold faces 0 to 2 four times each and faces 3 to 5 twice each: 3·4 + 3·2 =
        // 18.
        for (int face = 0; face < 6; ++face) {
            EXPECT_EQ(std::count(layout.begin(), layout.end(), face), face < 3 ? 4 : 2);
        }
        auto expected = kCardFaces;
        RandomSource twin(seed);
        // One discarded draw, then a forward shuffle of the whole fixed card list gives the exact
        // layout.
        twin.discard(1);
        twin.forwardShuffle(expected, 0, expected.size());
        EXPECT_EQ(layout, std::vector<std::uint8_t>(expected.begin(), expected.end()));
    }
}

TEST(CardGame, PrizesAreSixDifferentCodesAndFollowTheSpecialPrize) {
    bool sawSpecial = false;
    bool sawNoSpecial = false;
    for (std::int64_t seed = 1; seed <= 40; ++seed) {
        BrimvaleGenerator generator;
        generator.setImage(test_support::buildSyntheticImage(1));
        // Kept because this byte must stay as it was whenever the special prize is not among the
        // six dealt.
        const std::uint8_t inputD = generator.rom().byte(kSpecialPrizeD);
        items::randomizeNGamePrizes(generator.rom(), seed);
        const RomImage& rom = generator.rom();
        const auto prizes = bytesOf(rom, kPrizeTable, 6);
        // Six distinct codes, all from kPrizeCodes and never 10 or 12.
        EXPECT_EQ(std::set<std::uint8_t>(prizes.begin(), prizes.end()).size(), 6u);
        for (const auto prize : prizes) {
            EXPECT_NE(std::find(kPrizeCodes.begin(), kPrizeCodes.end(), prize), kPrizeCodes.end());
            EXPECT_NE(prize, 10);
            EXPECT_NE(prize, 12);
        }
        // These two patch bytes are written whatever is dealt.
        EXPECT_EQ(rom.byte(kPrizePatchB), 0x0F);
        EXPECT_EQ(rom.byte(kPrizePatchE), 0xDE);
        const auto special = std::find(prizes.begin(), prizes.end(), kSpecialPrize);
        if (special == prizes.end()) {
            sawNoSpecial = true;
            EXPECT_EQ(rom.byte(kSpecialFaceA), 0xFF);
            EXPECT_EQ(rom.byte(kSpecialFaceC), 0x0F);
            EXPECT_EQ(rom.byte(kSpecialPrizeD), inputD);
        } else {
            sawSpecial = true;
            // The special prize's position among the six (0 to 5) is written to both face bytes,
            // and D becomes 0xF0. Without it, the face bytes get 0xFF and 0x0F and D keeps its
            // input value.
            const auto face = static_cast<std::uint8_t>(special - prizes.begin());
            EXPECT_EQ(rom.byte(kSpecialFaceA), face);
            EXPECT_EQ(rom.byte(kSpecialFaceC), face);
            EXPECT_EQ(rom.byte(kSpecialPrizeD), 0xF0);
        }
        // The first six places of a forward shuffle of the twelve codes.
        auto expected = kPrizeCodes;
        RandomSource twin(seed);
        twin.discard(1);
        // A partial forward shuffle uses moduli 12 down to 7. For example, if the first below(12)
        // gives 4, codes 0 and 4 swap and the new code 0 is the first prize. One discard plus six
        // draws gives the count of 7.
        for (std::size_t f = 0; f < 6; ++f) {
            std::swap(expected[f], expected[f + twin.below(12 - f)]);
        }
        EXPECT_EQ(twin.drawCount(), 7u);
        EXPECT_EQ(prizes, std::vector<std::uint8_t>(expected.begin(), expected.begin() + 6));
    }
    // The 40 seeds must reach both branches, or one of the two patch paths would go unchecked.
    EXPECT_TRUE(sawSpecial);
    EXPECT_TRUE(sawNoSpecial);
}

TEST(Anchor, ThreeCasesPatchTheirHandlers) {
    std::set<int> casesSeen;
    for (std::int64_t seed = 1; seed <= 60; ++seed) {
        BrimvaleGenerator generator;
        generator.setImage(test_support::buildSyntheticImage(1));
        // Snapshot of the call site, which must be left unchanged for items 9 and 13.
        const auto callSite = bytesOf(generator.rom(), kAnchorCallSite, 3);
        items::reassignAnchor(generator.rom(), seed);
        const RomImage& rom = generator.rom();

        RandomSource twin(seed);
        twin.discard(2);
        // Remainders 0 to 8 map to items 1 to 9, and remainder 9 maps to 13. So this draw never
        // yields 10, 11 or 12.
        const auto remainder = twin.below(10);
        const auto item = static_cast<std::uint8_t>(remainder == 9 ? 13 : remainder + 1);
        const auto routine = bytesOf(rom, kAnchorSwapRoutine, 10);
        // The routine is fixed except for its sixth byte, which carries the drawn item.
        const std::vector<std::uint8_t> expectedRoutine{0xE0, 0x0A, 0xD0, 0x02, 0xA2, item, 0xBD, 0x65, 0xA5, 0x60};
        EXPECT_EQ(routine, expectedRoutine);
        // Items 1 to 8 share one handler word and a rewritten call site. Items 9 and 13 each get
        // their own handler word.
        if (item <= 8) {
            casesSeen.insert(1);
            EXPECT_EQ(rom.word(kAnchorHandlerWord), 0xA5B6);
            EXPECT_EQ(bytesOf(rom, kAnchorCallSite, 3), (std::vector<std::uint8_t>{0x20, 0x40, 0xB5}));
        } else {
            casesSeen.insert(item);
            EXPECT_EQ(rom.word(kAnchorHandlerWord), item == 9 ? 0xA671 : 0xA6A1);
            EXPECT_EQ(bytesOf(rom, kAnchorCallSite, 3), callSite);
        }
    }
    // All three cases must occur across the 60 seeds.
    EXPECT_EQ(casesSeen, (std::set<int>{1, 9, 13}));
}

}  // namespace
}  // namespace brimvale
