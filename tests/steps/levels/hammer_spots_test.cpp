/*
 * Tests randomizeHammerSpots on hand-built maps and synthetic images. A battle is an entry on the
 * kPlain tile whose (tileset, enemy pointer, layout pointer) triple is one of the setups offered
 * on the map. The shuffle hands each battle one of those setups, one raw draw per battle. Expected
 * results are rebuilt from test_support::rawDraws, and checks cover that look-alikes, other stages
 * and each spot's row, screen and column keep their bytes. Maps with a single setup or no battle
 * must come back byte for byte.
 */
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "generator/brimvale_generator.h"
#include "small_maps.h"
#include "steps/levels/hammer_spots.h"
#include "support/synthetic_image.h"

namespace brimvale {

using namespace brimvale::levels;
namespace {

using test_support::levelAt;
using test_support::SmallMaps;
using Battle = std::tuple<int, std::uint16_t, std::uint16_t>;

// Battles in worlds 2, 3 and 8 with two distinct setups, a look-alike and an
// ordinary stage.
struct BattleMap {
    // Entries a and c share the setup (2, D142, A100) and b carries (1, D0EA, A900), so two
    // distinct setups are offered. The first tuple element follows add's third argument. The
    // look-alike sits on kPlain with tileset 3 but is expected to keep its values, and stage sits
    // on tile 0x03 rather than kPlain.
    BattleMap() {
        a = maps.add(2, SmallMaps::kPlain, 2);
        maps.setPointers(2, a, 0xD142, 0xA100);  // (2, D142, A100): second in order
        b = maps.add(3, SmallMaps::kPlain, 1);
        maps.setPointers(3, b, 0xD0EA, 0xA900);  // (1, D0EA, A900): first
        lookAlike = maps.add(3, SmallMaps::kPlain, 3);
        maps.setPointers(3, lookAlike, 0xC72B, 0xB3E7);
        stage = maps.add(3, 0x03, 3);
        c = maps.add(8, SmallMaps::kPlain, 2);
        maps.setPointers(8, c, 0xD142, 0xA100);
    }
    SmallMaps maps;
    int a, b, lookAlike, stage, c;
};

TEST(HammerSpots, DrawsOneOrderedSetupPerBattleInTableOrder) {
    // The setups are sorted as tuples, so a draw with draw % 2 == 0 picks World 3's setup. For
    // example, a draw of 7 gives 7 % 2 = 1 and selects (2, D142, A100).
    const std::array<Battle, 2> ordered{Battle{1, 0xD0EA, 0xA900}, Battle{2, 0xD142, 0xA100}};
    for (const std::int64_t seed : {1LL, 2LL, 3LL, 99LL}) {
        BattleMap m;
        BrimvaleGenerator g;
        g.setImage(m.maps.build().data());
        // These are captured before the shuffle so that the untouched stage entry and World 3's
        // first screen/column bytes can be compared afterwards.
        const auto stageBefore = levelAt(g.rom(), 3, m.stage);
        const auto rowBytesBefore = g.rom().bytes(worldTable(g.rom(), 3).screenColumnAt(0), 3);
        levels::randomizeHammerSpots(g.rom(), seed);

        // Three draws, taken in table order: a in World 2, b in World 3, c in World 8. The
        // look-alike consumes none.
        const auto draws = test_support::rawDraws(seed, 3);
        EXPECT_EQ(levelAt(g.rom(), 2, m.a), ordered[draws[0] % 2]) << seed;
        EXPECT_EQ(levelAt(g.rom(), 3, m.b), ordered[draws[1] % 2]) << seed;
        EXPECT_EQ(levelAt(g.rom(), 8, m.c), ordered[draws[2] % 2]) << seed;
        EXPECT_EQ(levelAt(g.rom(), 3, m.lookAlike), (Battle{3, 0xC72B, 0xB3E7}));
        EXPECT_EQ(levelAt(g.rom(), 3, m.stage), stageBefore);
        // Rows, screens and columns stay.
        EXPECT_EQ(g.rom().highNibble(worldTable(g.rom(), 2).rowTilesetAt(m.a)), 2);
        EXPECT_EQ(g.rom().bytes(worldTable(g.rom(), 3).screenColumnAt(0), 3), rowBytesBefore);
    }
}

// Both battles in single carry the same setup (tileset 4, C640, A000), so there is nothing to
// choose between. none holds only a 0x03 stage. With seed 5 both images must come out
// byte-identical.
TEST(HammerSpots, OneSetupOrNoBattleLeavesTheImageAsItWas) {
    SmallMaps single;
    single.setPointers(2, single.add(2, SmallMaps::kPlain, 4), 0xC640, 0xA000);
    single.setPointers(5, single.add(5, SmallMaps::kPlain, 4), 0xC640, 0xA000);
    SmallMaps none;
    none.add(4, 0x03, 3);
    for (const SmallMaps* maps : {&single, &none}) {
        BrimvaleGenerator g;
        const auto before = maps->build().data();
        g.setImage(before);
        levels::randomizeHammerSpots(g.rom(), 5);
        EXPECT_EQ(g.rom().data(), before);
    }
}

// For synthetic fixtures 1 to 3, battles are collected before the shuffle and checked afterwards
// to hold only setups that were already present somewhere among them.
TEST(HammerSpots, SyntheticBattlesTakeOnlyOfferedSetups) {
    for (std::uint32_t fixture = 1; fixture <= 3; ++fixture) {
        BrimvaleGenerator g;
        g.setImage(test_support::buildSyntheticImage(fixture));
        std::set<Battle> offered;
        std::vector<std::pair<int, int>> battles;
        // An entry counts as a battle when its enemy pointer plus 0x10 is one of these five
        // values.
        const std::set<int> battleData{0xC73B, 0xD152, 0xD15D, 0xC650, 0xD0FA};
        std::size_t lookAlikes = 0;
        for (int world = 1; world <= 8; ++world) {
            for (int i = 0; i < worldTable(g.rom(), world).count; ++i) {
                const Battle s = levelAt(g.rom(), world, i);
                if (battleData.count(std::get<1>(s) + 0x10) == 0) continue;
                // The entry with tileset 3 and layout 0xB3E7 is the look-alike. It is counted but
                // kept out of both the offered set and the battle list.
                if (std::get<0>(s) == 3 && std::get<2>(s) == 0xB3E7) {
                    ++lookAlikes;
                    continue;
                }
                offered.insert(s);
                battles.emplace_back(world, i);
            }
        }
        // These are preconditions on the fixture: at least three distinct setups and exactly one
        // look-alike. Otherwise the later checks would not say much.
        ASSERT_GE(offered.size(), 3u);
        ASSERT_EQ(lookAlikes, 1u);
        const auto before = g.rom().data();
        // Each fixture uses its own seed: 11, 22 or 33.
        levels::randomizeHammerSpots(g.rom(), fixture * 11);
        std::set<Battle> used;
        for (const auto& [world, i] : battles) {
            const Battle s = levelAt(g.rom(), world, i);
            EXPECT_EQ(offered.count(s), 1u);
            used.insert(s);
        }
        // At least two distinct setups must remain in use, so the battles did not all collapse
        // onto one.
        EXPECT_GE(used.size(), 2u);
        // Only the battles' entries change: their tileset nibbles and pointers.
        std::size_t changed = 0;
        for (std::size_t k = 0; k < before.size(); ++k) changed += before[k] != g.rom().data()[k] ? 1 : 0;
        // Each battle may change at most five bytes: one row/tileset byte, two enemy-pointer bytes
        // and two layout-pointer bytes.
        EXPECT_LE(changed, battles.size() * 5);
    }
}

}  // namespace
}  // namespace brimvale
