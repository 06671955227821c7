/*
 * Checks the shapes of the constant level tables, and that tables describing the same thing agree
 * with each other. The checks cover lock tables with and without ships, the four tile sets, bonus
 * pairings, World 1's closed slots, lost levels and their fixed bytes, the airship list against
 * the ship entry patches and world table offsets, and the patch lists and starting bonus areas.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "core/world_tables.h"
#include "steps/levels/airship_spots.h"
#include "steps/levels/autoscroll_patches.h"
#include "steps/levels/bonus_worlds.h"
#include "steps/levels/level_shuffle.h"

namespace brimvale {

using namespace brimvale::levels;
namespace {

// Counts distinct keys. The set's element type comes from key's result, so that result must be
// ordered by <. An empty range gives 0.
template <class Range, class Key>
std::size_t distinctCount(const Range& range, Key key) {
    std::set<decltype(key(*range.begin()))> seen;
    for (const auto& item : range) seen.insert(key(item));
    return seen.size();
}

TEST(LevelTables, LockTablesShareRowsAndKeepNumbersWithTheirBytes) {
    // Each table names a distinct lock byte per row: 14 fortresses, or 17 with two ships and the
    // moved last fortress.
    EXPECT_EQ(distinctCount(kFortressLocks, [](const FortressLock& l) { return l.lockByte; }), 14u);
    EXPECT_EQ(distinctCount(kFortressLocksWithShips, [](const FortressLock& l) { return l.lockByte; }), 17u);
    // Rows 0-12 are the same; the last fortress moves to row 15 behind two ships.
    for (std::size_t k = 0; k < 13; ++k) {
        EXPECT_EQ(kFortressLocks[k].lockByte, kFortressLocksWithShips[k].lockByte);
        EXPECT_EQ(kFortressLocks[k].lockNumber, kFortressLocksWithShips[k].lockNumber);
    }
    // The last fortress, row 13 without ships, must be row 15 with them, with the same byte and
    // number.
    EXPECT_EQ(kFortressLocks[13].lockByte, kFortressLocksWithShips[15].lockByte);
    EXPECT_EQ(kFortressLocks[13].lockNumber, kFortressLocksWithShips[15].lockNumber);
    for (const auto& lock : kFortressLocksWithShips) {
        EXPECT_GE(lock.lockNumber, 1);
        EXPECT_LE(lock.lockNumber, 4);
    }
}

TEST(LevelTables, SetsRulesAndLostLevelsHaveTheirShapes) {
    std::set<int> tiles;
    for (int t : kRegularStageTiles) tiles.insert(t);
    for (int t : kFortressTiles) tiles.insert(t);
    for (int t : kCastleTiles) tiles.insert(t);
    for (int t : kToadHouseTiles) tiles.insert(t);
    // 18 tiles in total: any tile in two sets would lower the count.
    EXPECT_EQ(tiles.size(), 18u) << "a map tile belongs to two sets";

    EXPECT_EQ(distinctCount(kBonusPairings, [](const BonusPairing& p) { return std::pair(p.homeWorld, p.homeTile); }),
              11u);
    // Every pairing requires a level's own world's bonus area.
    for (const auto& p : kBonusPairings) EXPECT_EQ(p.homeWorld, p.bonusWorld);

    std::set<int> closed(kWorld1Closed.begin(), kWorld1Closed.end());
    closed.insert(kWorld1ClosedWithPipes.begin(), kWorld1ClosedWithPipes.end());
    // The two closed-slot lists together name ten distinct slots.
    EXPECT_EQ(closed.size(), 10u);

    EXPECT_EQ(distinctCount(kLostLevels, [](const LostLevel& l) { return l.number; }), 8u);
    std::size_t fixedBytes = 0;
    for (const auto& run : kLostLevelBytes) fixedBytes += run.length;
    // The lost levels' fixed runs total 19 bytes.
    EXPECT_EQ(fixedBytes, 19u);
}

TEST(LevelTables, AirshipListMatchesTheShipPatchAndTheWorldTables) {
    for (std::size_t w = 0; w < kShipEntryPatches.size(); ++w) {
        const ShipEntryPatch& ship = kShipEntryPatches[w];
        EXPECT_EQ(ship.world, static_cast<int>(w + 1));
        EXPECT_EQ(ship.enemyLow, kAirships[w].enemyLow);
        EXPECT_EQ(ship.enemyHigh, kAirships[w].enemyHigh);
        EXPECT_EQ(ship.layoutLow, kAirships[w].layoutLow);
        EXPECT_EQ(ship.layoutHigh, kAirships[w].layoutHigh);
        // Each ship entry's row/tileset byte has a low nibble of 0xA.
        EXPECT_EQ(ship.rowTileset & 0x0F, 0xA);
        // The offsets are those of the entry in a table with the game's count.
        const WorldTable table{ship.world, kWorldTableBases[w], kWorldEntryCounts[w]};
        EXPECT_EQ(ship.rowTilesetOffset, table.rowTilesetAt(ship.entry));
        EXPECT_EQ(ship.enemyPointerOffset, table.enemyPointerAt(ship.entry));
        EXPECT_EQ(ship.layoutPointerOffset, table.layoutPointerAt(ship.entry));
    }
}

TEST(LevelTables, PatchListsDoNotOverlap) {
    std::set<std::int64_t> written;
    std::size_t total = 0;
    for (const auto& patch : kShipEnemyPatches) {
        for (std::size_t i = 0; i < patch.length; ++i) written.insert(patch.offset + static_cast<std::int64_t>(i));
        total += patch.length;
    }
    // A set size equal to the summed lengths means no byte is written twice. There are 99 in all.
    EXPECT_EQ(written.size(), total);
    EXPECT_EQ(total, 99u);
    EXPECT_EQ(distinctCount(kStageScrollBytes, [](const ByteSet& b) { return b.offset; }), 20u);
    EXPECT_EQ(distinctCount(kShipLayoutBytes, [](std::int64_t o) { return o; }), 7u);

    std::set<std::pair<int, int>> startingAreas;
    for (std::size_t w = 0; w < 8; ++w) {
        startingAreas.insert({kStartingBonusLayouts[w].first, kStartingBonusWorlds[w]});
    }
    EXPECT_EQ(startingAreas.size(), 6u);  // worlds 1 and 7, 2 and 4 share an area
}

}  // namespace
}  // namespace brimvale
