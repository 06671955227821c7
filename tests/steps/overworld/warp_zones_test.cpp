/*
 * Checks that randomizeWhistleWorlds rewrites only the low nibble of the seven bytes in
 * kDestinations, gives them seven different world numbers out of 0 to 7, and makes its choice by a
 * fixed shuffle of RandomSource. The first test runs 80 seeds on one synthetic image and gathers
 * which world is left out and which one lands on the first byte. The second test rebuilds the
 * expected shuffle from each seed and compares it byte by byte.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <utility>
#include <vector>

#include "core/random_source.h"
#include "generator/brimvale_generator.h"
#include "steps/overworld/image_diff.h"
#include "steps/overworld/warp_zones.h"
#include "support/synthetic_image.h"

namespace brimvale {
namespace {

// Listed in pipe order: the second test expects entry i to hold place i of the shuffle.
constexpr std::array<std::int64_t, 7> kDestinations{0x19C51, 0x19C52, 0x19C53, 0x19C55, 0x19C56, 0x19C57, 0x19C59};

TEST(WarpZones, SendsTheSevenPipesToSevenDifferentWorldsAndTouchesNothingElse) {
    const auto image = test_support::buildSyntheticImage(1);
    std::set<int> leftOut;
    std::set<int> firstPipe;
    for (std::int64_t seed = 0; seed < 80; ++seed) {
        BrimvaleGenerator generator;
        generator.setImage(image);
        overworld::randomizeWhistleWorlds(generator.rom(), seed);
        const auto& after = generator.rom().data();
        std::set<int> worlds;
        for (const std::int64_t offset : kDestinations) {
            const auto at = static_cast<std::size_t>(offset);
            // The high nibble must come through unchanged; only the low nibble carries the world.
            EXPECT_EQ(after[at] & 0xF0, image[at] & 0xF0) << "seed " << seed;
            EXPECT_LE(after[at] & 0x0F, 7);
            worlds.insert(after[at] & 0x0F);
        }
        // Seven distinct values in 0 to 7 leave exactly one of the eight worlds out.
        ASSERT_EQ(worlds.size(), 7U) << "seed " << seed;
        for (int w = 0; w < 8; ++w) {
            if (worlds.count(w) == 0) {
                leftOut.insert(w);
            }
        }
        firstPipe.insert(after[0x19C51] & 0x0F);
        // strayWrite yields an offset where the image and the result differ at a place the
        // predicate rejects, so any write outside the seven bytes fails that seed.
        const auto stray = overworld_tests::strayWrite(image, after, [](std::int64_t o) {
            return std::find(kDestinations.begin(), kDestinations.end(), o) != kDestinations.end();
        });
        ASSERT_FALSE(stray) << "seed " << seed << " wrote offset 0x" << std::hex << *stray;
    }
    EXPECT_EQ(leftOut.size(), 8U);    // any world, World 1 included, can be the one left out
    EXPECT_EQ(firstPipe.size(), 8U);  // and any can be a destination
}

TEST(WarpZones, DrawsTheFirstSevenPlacesOfAForwardShuffleAfterTwoDiscards) {
    auto image = test_support::buildSyntheticImage(2);
    auto other = image;
    for (const std::int64_t offset : kDestinations) {
        other[static_cast<std::size_t>(offset)] ^= 0x07;  // old destinations do not count
    }
    // 4294967301 is 2^32 + 5, so it equals seed 5 in its low 32 bits; -1 covers a negative seed.
    for (const std::int64_t seed : {0LL, 5LL, 4294967301LL, -1LL}) {
        RandomSource random(seed);
        // The expected draw first throws two values away; then place i is swapped with one of the
        // 8 - i places from i on, so pipe 0 picks among 8 worlds and pipe 6 among 2.
        random.discard(2);
        std::array<int, 8> worlds{0, 1, 2, 3, 4, 5, 6, 7};
        for (std::size_t i = 0; i < 7; ++i) {
            std::swap(worlds[i], worlds[i + static_cast<std::size_t>(random.below(8 - i))]);
        }
        for (const auto* input : {&image, &other}) {
            BrimvaleGenerator generator;
            generator.setImage(*input);
            overworld::randomizeWhistleWorlds(generator.rom(), seed);
            for (std::size_t i = 0; i < 7; ++i) {
                EXPECT_EQ(generator.rom().lowNibble(kDestinations[i]), worlds[i]) << "seed " << seed << ", pipe " << i;
            }
        }
    }
}

}  // namespace
}  // namespace brimvale
