#include <gtest/gtest.h>

#include <array>
#include <random>

#include "core/random_source.h"

namespace brimvale {
namespace {

TEST(RandomSource, MatchesThePublishedCheckValues) {
    std::mt19937_64 standard;  // default seed 5489
    EXPECT_EQ(standard(), 14514284786278117030ULL);
    standard.discard(9998);
    EXPECT_EQ(standard(), 9981545732273789042ULL);

    EXPECT_EQ(RandomSource(42).draw(), 13930160852258120406ULL);
    EXPECT_EQ(RandomSource(0).draw(), 2947667278772165694ULL);
    EXPECT_EQ(RandomSource(5489).draw(), 14514284786278117030ULL);
}

// The engine makes its first block only as far as the draws reach: it must
// still give the library engine's numbers at every length, across the block
// boundaries, after a reseed in the middle of a block, and for seeds whose
// state has every bit pattern.
TEST(RandomSource, TheEngineIsTheLibrarysDrawForDraw) {
    for (const std::uint64_t seed : {0ULL, 1ULL, 42ULL, 5489ULL, 0xFFFFFFFFULL, 0x8000000000000000ULL,
                                     0xFFFFFFFFFFFFFFFFULL, 0x123456789ABCDEF0ULL}) {
        for (const std::size_t draws : {std::size_t{1}, std::size_t{155}, std::size_t{156}, std::size_t{157},
                                        std::size_t{311}, std::size_t{312}, std::size_t{313}, std::size_t{1000}}) {
            std::mt19937_64 library(seed);
            Mt19937x64 ours(seed);
            for (std::size_t i = 0; i < draws; ++i) {
                ASSERT_EQ(ours(), library()) << "seed " << seed << ", draw " << i;
            }
            // Reseeded part-way through a block, it starts again from the seed.
            library.seed(seed ^ 0x5A5A);
            ours.seed(seed ^ 0x5A5A);
            for (std::size_t i = 0; i < 400; ++i) {
                ASSERT_EQ(ours(), library()) << "reseeded " << seed << ", draw " << i;
            }
        }
    }
}

TEST(RandomSource, OnlyTheLow32BitsOfASeedCount) {
    RandomSource a(42);
    RandomSource b(42 + (std::int64_t{1} << 32));
    RandomSource c(static_cast<std::int64_t>(0xFFFFFFFF0000002AULL));  // negative, low bits 42
    for (int i = 0; i < 100; ++i) {
        const auto x = a.draw();
        EXPECT_EQ(x, b.draw());
        EXPECT_EQ(x, c.draw());
    }
}

TEST(RandomSource, RemaindersAndDiscardsCountTheirDraws) {
    RandomSource counted(7);
    RandomSource plain(7);
    counted.discard(2);
    plain.draw();
    plain.draw();
    EXPECT_EQ(counted.below(1), 0u);  // a remainder by 1 still draws
    plain.draw();
    EXPECT_EQ(counted.below(1000), plain.draw() % 1000);
    EXPECT_EQ(counted.drawCount(), 4u);
    EXPECT_THROW(counted.below(0), GenerationError);
}

TEST(RandomSource, ForwardShuffleTakesOneDrawPerPosition) {
    RandomSource random(99);
    RandomSource replay(99);
    std::array<int, 6> items{0, 1, 2, 3, 4, 5};
    random.forwardShuffle(items, 1, 5);
    EXPECT_EQ(random.drawCount(), 4u);
    std::array<int, 6> expected{0, 1, 2, 3, 4, 5};
    for (std::size_t i = 1; i < 5; ++i) {
        std::swap(expected[i], expected[i + replay.draw() % (5 - i)]);
    }
    EXPECT_EQ(items, expected);

    std::array<int, 1> one{7};
    RandomSource single(1);
    single.forwardShuffle(one, 0, 1);
    EXPECT_EQ(single.drawCount(), 1u);
    EXPECT_EQ(one[0], 7);
}

}  // namespace
}  // namespace brimvale
