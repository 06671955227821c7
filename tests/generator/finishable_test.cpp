/*
 * Tests the check that a generated game can still be finished. finishableWorlds marks which of an
 * input's eight worlds can be finished, and prepareInput must record the same array. Each
 * randomization must then check exactly those worlds and report a finishable route for each of
 * them. checkWorldRoutes is also called on an image whose way has been blocked, to see the refusal
 * text. A second call shows that a world the input could not finish is left out of the check.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/game_options.h"
#include "core/rom_image.h"
#include "core/world_tables.h"
#include "generator/brimvale_generator.h"
#include "steps/overworld/world_routes.h"
#include "support/in_memory.h"
#include "support/option_sets.h"
#include "support/synthetic_image.h"

namespace brimvale {
namespace {

using overworld::checkWorldRoutes;
using overworld::finishableWorlds;

// Every option set of the property suite runs on four walkable fixtures with four seeds each, and
// no game may be refused.
TEST(Finishable, NoGameIsRefusedWhereTheCheckApplies) {
    const auto sets = test_support::propertyOptionSets();
    BrimvaleGenerator generator;
    int worldChecks = 0;
    for (const std::uint32_t fixture : {1U, 2U, 3U, 7U}) {
        const std::vector<std::uint8_t> input = test_support::buildWalkableSyntheticImage(fixture);
        const std::array<bool, 8> finishable = finishableWorlds(RomImage(input));
        const PreparedImage prepared = generator.prepareInput(input);
        EXPECT_EQ(prepared.finishableWorlds, finishable);
        for (std::size_t s = 0; s < sets.size(); ++s) {
            for (std::int64_t k = 0; k < 4; ++k) {
                // Spreads seeds by fixture and option set so that combinations rarely share one.
                // For example, fixture 2, set 1 and k 0 give 2*7919+101 = 15939.
                const std::int64_t seed = static_cast<std::int64_t>(fixture * 7919 + s * 101) + k;
                const auto output = test_support::randomize(generator, prepared, seed, "JYHGV", sets[s].second);
                ASSERT_TRUE(output) << "fixture " << fixture << ", " << sets[s].first << ", seed " << seed << ": "
                                    << generator.lastError();
                // The worlds checked must equal the input's finishable worlds, no more and no
                // fewer.
                EXPECT_EQ(generator.worldsChecked(), finishable);
                for (std::size_t w = 0; w < 8; ++w) {
                    if (finishable[w]) {
                        ++worldChecks;
                        EXPECT_TRUE(generator.worldRoutes()[w].finishable);
                    }
                }
            }
        }
    }
    // The check is not idle: a good share of the worlds are held to it.
    EXPECT_GT(worldChecks, 1000);
}

TEST(Finishable, AClosedWayIsRefusedNamingTheWorldAndWhy) {
    const std::vector<std::uint8_t> input = test_support::buildWalkableSyntheticImage(1);
    const std::array<bool, 8> finishable = finishableWorlds(RomImage(input));
    // A world whose castle lies right of its Start.
    int world = 0;
    // The goal's place is counted as 16 columns per screen plus its column. The first finishable
    // world whose goal lies past the Start column is taken, so blocking the tile right of the
    // Start can close its only row.
    for (int w = 1; w <= 8 && world == 0; ++w) {
        if (finishable[static_cast<std::size_t>(w - 1)]) {
            const MapSpot goal = overworld::readWorldMap(RomImage(input), w).goal;
            if (16 * goal.screen + goal.column > overworld::kStartColumn) world = w;
        }
    }
    ASSERT_NE(world, 0) << "no world of the fixture can be finished";
    // The unaltered input must pass first, so the refusal below comes from the rock alone.
    EXPECT_EQ(checkWorldRoutes(RomImage(input), finishable).refusal, std::nullopt);

    // A fixed rock on the tile right of the Start closes the row.
    RomImage closed(input);
    const overworld::WorldMap map = overworld::readWorldMap(closed, world);
    // Only the copy is altered; the input vector stays as read for the map and the later checks.
    closed.setByte(spotTileOffset(world, map.start.row, 0, map.start.column + 1), 0x53);
    const auto refusal = checkWorldRoutes(closed, finishable).refusal;
    ASSERT_TRUE(refusal);
    EXPECT_EQ(*refusal, "The game was not written, because World " + std::to_string(world) +
                            " cannot be finished: no way leads from the Start to the castle.");
    // A world the input could not be finished in is not held against it.
    std::array<bool, 8> unchecked = finishable;
    unchecked[static_cast<std::size_t>(world - 1)] = false;
    // Clearing this world's flag lets the same closed image pass, because only flagged worlds are
    // checked.
    EXPECT_EQ(checkWorldRoutes(closed, unchecked).refusal, std::nullopt);
}

}  // namespace
}  // namespace brimvale
