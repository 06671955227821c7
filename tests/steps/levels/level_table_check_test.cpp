/*
 * Tests findLevelTableProblem, which inspects the world tables and the map tiles under their spots
 * and returns a description of the first problem found, or nullopt. Images are broken by retile,
 * which moves one spot onto another tile. Each broken image must also make a full randomize fail,
 * with lastError equal to the problem text.
 */
#include <gtest/gtest.h>

#include "core/image_check.h"
#include "core/world_tables.h"
#include "generator/brimvale_generator.h"
#include "steps/table_checks.h"
#include "support/synthetic_image.h"
#include "support/in_memory.h"

namespace brimvale {

using namespace brimvale::levels;
namespace {

// Finds the first entry of a world standing on the given tile and puts
// another tile under it.
void retile(std::vector<std::uint8_t>& bytes, int world, std::uint8_t from, std::uint8_t to) {
    // Spot positions are read from an image built before the change, and the tile is written
    // straight into bytes.
    const RomImage image(bytes);
    const WorldTable table = worldTable(image, world);
    for (int i = 0; i < table.count; ++i) {
        // A spot's row comes from the high nibble of its row/tileset byte, and its screen and
        // column from the two nibbles of its screen/column byte.
        if (spotTile(image, table, i) == from) {
            const int row = image.highNibble(table.rowTilesetAt(i));
            const int screen = image.highNibble(table.screenColumnAt(i));
            const int column = image.lowNibble(table.screenColumnAt(i));
            bytes[static_cast<std::size_t>(spotTileOffset(world, row, screen, column))] = to;
            return;
        }
    }
    // FAIL records the failure and returns from this helper.
    FAIL() << "no such tile in world " << world;
}

TEST(LevelTableCheck, SyntheticImagesPass) {
    for (std::uint32_t fixture = 1; fixture <= 6; ++fixture) {
        const RomImage image(test_support::buildSyntheticImage(fixture));
        EXPECT_EQ(findLevelTableProblem(image), std::nullopt) << fixture;
    }
}

// Each case retiles world's first spot from one tile to another and expects reason to appear in
// the problem text.
struct Mutation {
    const char* name;
    int world;
    std::uint8_t from, to;
    const char* reason;
};

TEST(LevelTableCheck, RefusesMapsWithoutTheGamesFortressesAndCastles) {
    // Tile 0x67 to 0x45 drops a fortress; 0x03 to 0xEB adds one; 0x45 to 0xC9 puts a castle in
    // World 8; 0xC9 to 0x45 loses a castle.
    const Mutation cases[] = {
        {"a fortress less", 3, 0x67, 0x45, "13 fortress spots instead of 14"},
        {"a fortress more", 2, 0x03, 0xEB, "15 fortress spots instead of 14"},
        {"a castle in World 8", 8, 0x45, 0xC9, "and 1 in World 8"},
        {"a castle less", 5, 0xC9, 0x45, "6 castle spots"},
    };
    for (const auto& m : cases) {
        auto bytes = test_support::buildSyntheticImage(1);
        retile(bytes, m.world, m.from, m.to);
        const auto problem = findLevelTableProblem(RomImage(bytes));
        ASSERT_TRUE(problem.has_value()) << m.name;
        EXPECT_NE(problem->find(m.reason), std::string::npos) << *problem;

        BrimvaleGenerator g;
        EXPECT_FALSE(test_support::randomize(g, bytes, 1, "0", GameOptions{}).has_value());
        EXPECT_EQ(g.lastError(), *problem);
    }
}

TEST(LevelTableCheck, AWorld8ShipOnAFortressTileBreaksTheSeventeen) {
    auto bytes = test_support::buildSyntheticImage(2);
    const RomImage image(bytes);
    const WorldTable table = worldTable(image, 8);
    const int ship = 10;
    // Move the world's one fortress tile under ship 10: still 14 fortresses,
    // but only 16 fortress and ship spots together.
    retile(bytes, 8, 0x67, 0x45);
    // The ship's position comes from the table, which retile's tile change does not touch.
    const int row = image.highNibble(table.rowTilesetAt(ship));
    const int screen = image.highNibble(table.screenColumnAt(ship));
    const int column = image.lowNibble(table.screenColumnAt(ship));
    bytes[static_cast<std::size_t>(spotTileOffset(8, row, screen, column))] = 0x67;
    const auto problem = findLevelTableProblem(RomImage(bytes));
    ASSERT_TRUE(problem.has_value());
    EXPECT_NE(problem->find("16 fortress and World 8 ship spots together instead of 17"), std::string::npos)
        << *problem;
}

}  // namespace
}  // namespace brimvale
