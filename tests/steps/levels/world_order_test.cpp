/*
 * Tests that the world-order shuffle writes a next-world chain that visits all eight worlds and
 * stops at world 8. They also check that world 8's own next entry stays untouched and that two
 * other offsets get fixed bytes. A seed whose draws all come out zero must keep the game's own
 * order.
 */
#include <gtest/gtest.h>

#include <set>

#include "generator/brimvale_generator.h"
#include "steps/levels/world_order.h"
#include "support/synthetic_image.h"

namespace brimvale {

using namespace brimvale::levels;
namespace {

// The worlds in the order the patched game plays them, from the start byte
// along the next-world table.
std::vector<int> playedOrder(const RomImage& rom) {
    // The chain starts from the start byte and follows the next-world table, indexed by the
    // current world, until it reaches index 7; the cap of 9 ends a cycle and makes an over-long
    // chain fail the size check.
    std::vector<int> order{rom.byte(0x30CC3)};
    while (order.size() < 9 && order.back() != 7) {
        order.push_back(rom.byte(0x3DF2A + order.back()));
    }
    return order;
}

TEST(WorldOrder, TheNextWorldTableIsOneChainEndingInWorld8) {
    std::set<std::vector<int>> orders;
    for (std::int64_t seed = 1; seed <= 60; ++seed) {
        BrimvaleGenerator g;
        auto image = test_support::buildSyntheticImage(1);
        // Puts a known marker in world 8's next entry, so the check below can see a write there.
        image[0x3DF2A + 7] = 0x5A;
        g.setImage(image);
        levels::shuffleWorldOrder(g.rom(), seed);
        const auto order = playedOrder(g.rom());
        ASSERT_EQ(order.size(), 8u) << "seed " << seed;
        EXPECT_EQ(std::set<int>(order.begin(), order.end()), (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
        EXPECT_EQ(g.rom().byte(0x3DF2A + 7), 0x5A);  // World 8's entry is never written
        EXPECT_EQ(g.rom().bytes(0x3DF20, 10),
                  (std::vector<std::uint8_t>{0xAC, 0x27, 0x07, 0xB9, 0x1A, 0x9F, 0x8D, 0x27, 0x07, 0x60}));
        EXPECT_EQ(g.rom().bytes(0x3D0A1, 3), (std::vector<std::uint8_t>{0x20, 0x10, 0x9F}));
        orders.insert(order);
    }
    // More than 50 different orders in 60 seeds shows that the seed really steers the chain.
    EXPECT_GT(orders.size(), 50u);
}

TEST(WorldOrder, AllZeroDrawsKeepTheGamesProgression) {
    constexpr std::int64_t kAllZeroSeed = 2922;  // its seven draws after the discards all give 0
    BrimvaleGenerator g;
    g.setImage(test_support::buildSyntheticImage(1));
    levels::shuffleWorldOrder(g.rom(), kAllZeroSeed);
    // With zero draws the game starts in world index 0 and each world i leads to i + 1: the
    // unshuffled progression.
    EXPECT_EQ(g.rom().byte(0x30CC3), 0);
    EXPECT_EQ(g.rom().bytes(0x3DF2A, 7), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7}));
}

}  // namespace
}  // namespace brimvale
