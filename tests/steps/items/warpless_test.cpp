/*
 * Tests makeWarpless. It must leave no value 12 at any item place, give fresh draws only to places
 * holding 12 and to the two whistle spots, and change no byte outside the listed places. The first
 * test checks those rules across fixtures and seeds. The second pins the exact draw sequence by
 * replaying it on a RandomSource in the order itemPlaces gives.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/random_source.h"
#include "generator/brimvale_generator.h"
#include "steps/items/chest_items.h"
#include "steps/overworld/image_diff.h"
#include "support/synthetic_image.h"

namespace brimvale {
namespace {

// Every item byte the warpless step looks at, in the order it looks.
std::vector<std::int64_t> itemPlaces() {
    std::vector<std::int64_t> places;
    // 0x16190 to 0x161CF inclusive is the 64-byte hammer table, followed by the seven castle
    // bytes, the two whistle spots and the four chests. This order is the draw order the second
    // test replays.
    for (std::int64_t o = 0x16190; o <= 0x161CF; ++o) {
        places.push_back(o);
    }
    for (std::int64_t o = 0x360DE; o <= 0x360E4; ++o) {
        places.push_back(o);
    }
    for (const std::int64_t o : {0xD36A, 0x3B14B, 0xCE9F, 0xDA3F, 0xD0E2, 0xC427}) {
        places.push_back(o);
    }
    return places;
}

// These two spots are redrawn whatever they hold, not only when they hold 12.
bool isWhistleSpot(std::int64_t offset) { return offset == 0xD36A || offset == 0x3B14B; }

TEST(Warpless, LeavesNoWhistleAndKeepsEveryOtherItem) {
    const auto places = itemPlaces();
    for (const std::uint32_t fixture : {1U, 2U, 3U}) {
        const auto image = test_support::buildSyntheticImage(fixture);
        std::size_t whistles = 0;
        for (const std::int64_t o : places) {
            whistles += image[static_cast<std::size_t>(o)] == 12 ? 1 : 0;
        }
        // More than two places must hold 12, so the test covers replacement inside the tables and
        // not just at the two spots.
        ASSERT_GT(whistles, 2U) << "the image should hold whistles beyond the two spots";
        for (const std::int64_t seed : {0LL, 8LL, 99LL, -3LL}) {
            BrimvaleGenerator generator;
            generator.setImage(image);
            items::makeWarpless(generator.rom(), seed);
            const auto& after = generator.rom().data();
            // Marks every listed place, so strayWrite can report the first changed byte anywhere
            // else in the image.
            std::vector<bool> isPlace(image.size());
            for (const std::int64_t o : places) {
                const auto at = static_cast<std::size_t>(o);
                isPlace[at] = true;
                EXPECT_NE(after[at], 12) << "offset 0x" << std::hex << o;
                // A replaced place lands in 1 to 13, and the check above already rules out 12.
                if (image[at] == 12 || isWhistleSpot(o)) {
                    EXPECT_GE(after[at], 1);
                    EXPECT_LE(after[at], 13);
                } else {
                    EXPECT_EQ(after[at], image[at]) << "offset 0x" << std::hex << o;
                }
            }
            const auto stray = overworld_tests::strayWrite(
                image, after, [&](std::int64_t o) { return isPlace[static_cast<std::size_t>(o)]; });
            EXPECT_FALSE(stray) << "offset 0x" << std::hex << *stray;
        }
    }
}

// The player's seed, three discards, then one replacement per whistle in
// table order (and one for each whistle spot whatever it holds), each drawn
// again while it comes out 12.
TEST(Warpless, DrawsFromThePlayersSeedInTableOrder) {
    const auto places = itemPlaces();
    for (const std::uint32_t fixture : {4U, 5U}) {
        const auto image = test_support::buildSyntheticImage(fixture);
        // Includes a seed past 32 bits, so the step must hand the seed to RandomSource exactly as
        // given.
        for (const std::int64_t seed : {1LL, 12LL, 600LL, 600LL + (1LL << 32)}) {
            BrimvaleGenerator generator;
            generator.setImage(image);
            items::makeWarpless(generator.rom(), seed);

            RandomSource random(seed);
            random.discard(3);
            for (const std::int64_t o : places) {
                int expected = image[static_cast<std::size_t>(o)];
                if (expected == 12 || isWhistleSpot(o)) {
                    // A draw that comes out 12 is drawn again. For example, below(13) returning 11
                    // gives 12, so another draw is taken for the same place.
                    do {
                        expected = static_cast<int>(random.below(13)) + 1;
                    } while (expected == 12);
                }
                EXPECT_EQ(generator.rom().byte(o), expected) << "seed " << seed << ", offset 0x" << std::hex << o;
            }
        }
    }
}

}  // namespace
}  // namespace brimvale
