#include <gtest/gtest.h>

#include <set>

#include "generator/brimvale_generator.h"
#include "support/synthetic_image.h"
#include "support/in_memory.h"

namespace brimvale {
namespace {

// A whole generation with every switch on: the overworld steps run after
// the chest, castle-item and enemy steps have written their tables, and
// still leave no whistle, no map enemy of kind 2 or 7 and seven different
// warp destinations.
TEST(OverworldGeneration, HoldsAfterEveryEarlierStep) {
    for (const std::uint32_t fixture : {1U, 7U}) {
        const auto image = test_support::buildSyntheticImage(fixture);
        for (const std::int64_t seed : {1LL, 42LL, 5000000000LL}) {
            SCOPED_TRACE("fixture " + std::to_string(fixture) + ", seed " + std::to_string(seed));
            BrimvaleGenerator generator;
            const auto output = test_support::randomize(generator, image, seed, "JYHHB", allOptionsOn());
            ASSERT_TRUE(output) << generator.lastError();
            const RomImage result(*output);
            for (std::int64_t o = 0x16190; o <= 0x161CF; ++o) {
                EXPECT_NE(result.byte(o), 12);
            }
            for (std::int64_t o = 0x360DE; o <= 0x360E4; ++o) {
                EXPECT_NE(result.byte(o), 12);
            }
            for (const std::int64_t o : {0xD36A, 0x3B14B, 0xCE9F, 0xDA3F, 0xD0E2, 0xC427}) {
                EXPECT_NE(result.byte(o), 12);
            }
            for (std::int64_t o = 0x16148; o <= 0x1617F; ++o) {
                EXPECT_NE(result.byte(o), 2);
                EXPECT_NE(result.byte(o), 7);
            }
            std::set<int> worlds;
            for (const std::int64_t o : {0x19C51, 0x19C52, 0x19C53, 0x19C55, 0x19C56, 0x19C57, 0x19C59}) {
                worlds.insert(result.lowNibble(o));
            }
            EXPECT_EQ(worlds.size(), 7U);
        }
    }
}

}  // namespace
}  // namespace brimvale
