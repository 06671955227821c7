/*
 * Tests the map hammer bro step and the lock patch. Kinds 2 to 7 in a 56-byte table become 3 to 6
 * or 0x0B, with draws taken in table order as a hand model predicts. No other byte changes.
 * hammerTheLocks writes a fixed routine and call, and running it twice gives the same image.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <vector>

#include "core/random_source.h"
#include "generator/brimvale_generator.h"
#include "steps/overworld/image_diff.h"
#include "steps/overworld/map_hammer_bros.h"
#include "support/synthetic_image.h"

namespace brimvale {
namespace {

// Start offset and length of the map enemy kind table.
constexpr std::int64_t kKinds = 0x16148;
constexpr int kKindCount = 56;

TEST(MapHammerBros, ReplacesEveryKindFrom2To7AndNothingElse) {
    for (const std::uint32_t fixture : {1U, 2U}) {
        const auto image = test_support::buildSyntheticImage(fixture);
        std::set<int> seen;
        for (std::int64_t seed = 0; seed < 40; ++seed) {
            BrimvaleGenerator generator;
            generator.setImage(image);
            overworld::randomizeHammerBros(generator.rom(), seed);
            const auto& after = generator.rom().data();
            // The only bytes the step may write: table slots whose original kind lies in 2 to 7.
            const auto replaced = [&](std::int64_t o) {
                const std::uint8_t old = image[static_cast<std::size_t>(o)];
                return o >= kKinds && o < kKinds + kKindCount && old >= 2 && old <= 7;
            };
            const auto stray = overworld_tests::strayWrite(image, after, replaced);
            // strayWrite gives the first offset changed outside those slots.
            ASSERT_FALSE(stray) << "seed " << seed << " wrote offset 0x" << std::hex << *stray;
            for (std::int64_t o = kKinds; o < kKinds + kKindCount; ++o) {
                const int k = after[static_cast<std::size_t>(o)];
                if (replaced(o)) {
                    EXPECT_TRUE(k == 3 || k == 4 || k == 5 || k == 6 || k == 0x0B) << "kind " << k;
                    seen.insert(k);
                }
            }
        }
        // Across 40 seeds all five possible replacement kinds appear.
        EXPECT_EQ(seen.size(), 5U);
    }
}

// One draw for a kind that becomes 0x0B, two for the others, none for a kind
// that stays.
TEST(MapHammerBros, TakesItsDrawsInTableOrder) {
    // Kinds outside 2 to 7 must be skipped without taking a draw: 0x09 everywhere, with 1 and 8
    // sitting just beyond each end of the range.
    std::vector<std::uint8_t> kinds(kKindCount, 0x09);
    for (const int i : {0, 1, 4, 20, 33, 54, 55}) {
        // 2 + i % 6 gives 2, 3, 6, 4, 5, 2, 3 for the seven slots, so every in-range kind is
        // covered.
        kinds[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(2 + i % 6);
    }
    kinds[2] = 0x01;
    kinds[3] = 0x08;
    auto image = test_support::buildSyntheticImage(3);
    std::copy(kinds.begin(), kinds.end(), image.begin() + kKinds);
    for (std::int64_t seed = 0; seed < 50; ++seed) {
        BrimvaleGenerator generator;
        generator.setImage(image);
        overworld::randomizeHammerBros(generator.rom(), seed);

        RandomSource random(seed);
        // The step discards one draw before the first slot.
        random.discard(1);
        for (int i = 0; i < kKindCount; ++i) {
            int expected = kinds[static_cast<std::size_t>(i)];
            if (expected >= 2 && expected <= 7) {
                // below(9) == 8 gives 0x0B with no further draw; otherwise a second draw's low two
                // bits add to 3, e.g. 2 gives 5.
                expected = random.below(9) == 8 ? 0x0B : 3 + static_cast<int>(random.draw() & 3);
            }
            EXPECT_EQ(generator.rom().byte(kKinds + i), expected) << "seed " << seed << ", kind " << i;
        }
    }
}

TEST(HammerLocks, WritesTheSameRoutineAndCallEveryTime) {
    const std::vector<std::uint8_t> routine{0xE9, 0x51, 0xC9, 0x02, 0x90, 0x0F, 0xC9, 0x03, 0xF0, 0x08, 0xC9, 0x05,
                                            0xF0, 0x04, 0xC9, 0x93, 0xD0, 0x03, 0xA5, 0x00, 0x4A, 0xC9, 0x02, 0x60};
    // The expected bytes are compared literally.
    const std::vector<std::uint8_t> call{0xEA, 0x20, 0x20, 0xB5};
    const auto image = test_support::buildSyntheticImage(1);
    BrimvaleGenerator generator;
    generator.setImage(image);
    overworld::hammerTheLocks(generator.rom());
    EXPECT_EQ(generator.rom().bytes(0x35530, 24), routine);
    EXPECT_EQ(generator.rom().bytes(0x346D5, 4), call);
    const std::vector<std::uint8_t> once = generator.rom().data();
    const auto stray = overworld_tests::strayWrite(
        image, once, [](std::int64_t o) { return (o >= 0x35530 && o < 0x35548) || (o >= 0x346D5 && o < 0x346D9); });
    EXPECT_FALSE(stray) << "offset 0x" << std::hex << *stray;
    overworld::hammerTheLocks(generator.rom());
    // A second run must change nothing, so the patch can be applied again.
    EXPECT_EQ(generator.rom().data(), once);
}

}  // namespace
}  // namespace brimvale
