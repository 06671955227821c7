/*
 * Tests the bonus-world deal and write. shuffleBonusWorlds must deal the eight starting layouts,
 * enemy pointers and world numbers as one unit, so each index of the three lists keeps belonging
 * together. writeBonusWorldInfo writes the dealt layouts from 0x3491B and enemy pointers from
 * 0x3492B, two bytes per world. The expected deal is rebuilt from raw draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "generator/brimvale_generator.h"
#include "small_maps.h"
#include "steps/levels/bonus_worlds.h"
#include "support/synthetic_image.h"

namespace brimvale {

using namespace brimvale::levels;
namespace {

using Area = std::tuple<BytePair, BytePair, std::int32_t>;

// Joins the three lists index by index. An entry moved without its partners would make the
// comparison fail.
std::vector<Area> areas(const LevelShuffleState& g) {
    std::vector<Area> out;
    for (std::size_t w = 0; w < g.bonusWorlds.size(); ++w) {
        out.emplace_back(g.bonusAreaLayouts[w], g.bonusAreaEnemies[w], g.bonusWorlds[w]);
    }
    return out;
}

std::vector<Area> startingAreas() {
    std::vector<Area> out;
    for (std::size_t w = 0; w < 8; ++w) {
        out.emplace_back(kStartingBonusLayouts[w], kStartingBonusEnemies[w], kStartingBonusWorlds[w]);
    }
    return out;
}

TEST(BonusWorlds, DealsTheThreeListsTogetherAfterTwoDiscards) {
    for (const std::int64_t seed : {1LL, 42LL, 0x1234567890LL, -7LL}) {
        BrimvaleGenerator generator;
        auto g = generator.levelShuffleState();
        // Three values are set beforehand so the result's eight entries show the list is replaced.
        g.bonusWorlds = {1, 2, 3};  // replaced, not added to
        shuffleBonusWorlds(g, seed);

        // The deal by hand: two draws thrown away, then moduli 8 down to 1.
        auto expected = startingAreas();
        const auto draws = test_support::rawDraws(seed, 10);
        for (std::size_t i = 0; i < 8; ++i) {
            // draws[0] and draws[1] are thrown away, and swap i uses draws[2 + i] % (8 − i). For
            // example, a draw of 13 at i = 0 gives 5, so areas 0 and 5 swap. The last modulus is
            // 1, but it still uses up a draw.
            std::swap(expected[i], expected[i + draws[2 + i] % (8 - i)]);
        }
        EXPECT_EQ(areas(g), expected) << "seed " << seed;
        // The deal only permutes, so the two copies each of 4 and 7 among the starting worlds
        // survive.
        EXPECT_EQ(std::count(g.bonusWorlds.begin(), g.bonusWorlds.end(), 4), 2);
        EXPECT_EQ(std::count(g.bonusWorlds.begin(), g.bonusWorlds.end(), 7), 2);
    }
}

TEST(BonusWorlds, AllZeroDrawsKeepAndWriteTheStartingAreas) {
    constexpr std::int64_t kAllZeroSeed = 87245;  // its eight dealing draws all give 0
    BrimvaleGenerator generator;
    generator.setImage(test_support::buildSyntheticImage(2));
    auto g = generator.levelShuffleState();
    shuffleBonusWorlds(g, kAllZeroSeed);
    EXPECT_EQ(areas(g), startingAreas());

    // Two entries are changed after the deal so the write is checked against values other than the
    // starting ones.
    g.bonusAreaLayouts[2] = {0x12, 0x34};
    g.bonusAreaEnemies[7] = {0x56, 0x78};
    writeBonusWorldInfo(generator.rom(), g);
    for (std::int64_t w = 0; w < 8; ++w) {
        const auto layout = g.bonusAreaLayouts[static_cast<std::size_t>(w)];
        const auto enemy = g.bonusAreaEnemies[static_cast<std::size_t>(w)];
        EXPECT_EQ(generator.rom().byte(0x3491B + 2 * w), layout.first);
        EXPECT_EQ(generator.rom().byte(0x3491B + 2 * w + 1), layout.second);
        EXPECT_EQ(generator.rom().byte(0x3492B + 2 * w), enemy.first);
        EXPECT_EQ(generator.rom().byte(0x3492B + 2 * w + 1), enemy.second);
    }
    // word() reads the low byte first: 0x12 and 0x34 at world 2 (offset 4) read as 0x3412.
    EXPECT_EQ(generator.rom().word(0x3491B + 4), 0x3412);
    EXPECT_EQ(generator.rom().word(0x3492B + 14), 0x7856);
}

}  // namespace
}  // namespace brimvale
