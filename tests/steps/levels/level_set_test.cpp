/*
 * Tests shuffleLevelSetOn, the shuffle of one level set, mostly through the shuffle wrapper, which
 * drops the log. Expected permutations are rebuilt from test_support::rawDraws, and slots are
 * identified by world and table index. The outcome's permutation maps each slot to the source slot
 * whose level lands there. The tests cover draw counting across restarts, bonus-area pairings, the
 * one-sided World 1 exclusion, the failure path, lost levels, fortress lock numbers, castle and
 * airship tables, and the summary text written to the log stream.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>
#include <sstream>

#include "core/generation_error.h"
#include "generator/brimvale_generator.h"
#include "small_maps.h"
#include "steps/levels/airship_spots.h"
#include "steps/levels/autoscroll_patches.h"
#include "steps/levels/bonus_worlds.h"
#include "steps/levels/level_shuffle.h"
#include "support/synthetic_image.h"

namespace brimvale {

using namespace brimvale::levels;
namespace {

using test_support::homeWorldAt;
using test_support::levelAt;
using test_support::rawDraws;
using test_support::SmallMaps;

// The tile catalogues are copied into vectors because shuffleLevelSetOn takes vectors.
const std::vector<int> kRegular(kRegularStageTiles.begin(), kRegularStageTiles.end());
const std::vector<int> kFortresses(kFortressTiles.begin(), kFortressTiles.end());
const std::vector<int> kCastles(kCastleTiles.begin(), kCastleTiles.end());
const std::vector<std::int32_t> kStarting(kStartingBonusWorlds.begin(), kStartingBonusWorlds.end());

struct Place {
    int world;
    int index;
};

// The defaults are no lost levels, pipes or ships, with the starting bonus worlds.
LevelSetOutcome shuffle(RomImage& image, std::int64_t seed, const std::vector<int>& set, bool lost = false,
                        bool pipes = false, bool ships = false, const std::vector<std::int32_t>& bonus = kStarting) {
    std::ostringstream log;
    return shuffleLevelSetOn(image, seed, set, lost, pipes, ships, bonus, log);
}

TEST(LevelSet, WithoutRulesItDrawsOncePerSlotInCatalogueOrder) {
    SmallMaps maps;
    std::vector<Place> places;
    // The entry on tile 0x45 is not treated as a slot, which leaves six places.
    for (const auto& [world, tile] : std::vector<std::pair<int, std::uint8_t>>{
             {2, 0x04}, {2, 0x45}, {2, 0x68}, {3, 0x05}, {3, 0x06}, {5, 0xE6}, {5, 0x08}}) {
        const int i = maps.add(world, tile, world + 3);
        if (tile != 0x45) places.push_back({world, i});
    }
    const RomImage original = maps.build();
    for (const std::int64_t seed : {1LL, 7LL, 123456789LL, -99LL}) {
        RomImage image = original;
        const auto outcome = shuffle(image, seed, kRegular);

        // Without rules the expected permutation starts as the identity, and slot i swaps with
        // slot draws[i] % n in order. With n = 6 and draws[0] = 13, positions 0 and 1 swap, giving
        // [1, 0, 2, 3, 4, 5].
        std::vector<int> expected(places.size());
        std::iota(expected.begin(), expected.end(), 0);
        const auto draws = rawDraws(seed, places.size());
        for (std::size_t i = 0; i < places.size(); ++i) std::swap(expected[i], expected[draws[i] % places.size()]);

        EXPECT_EQ(outcome.permutation, expected) << seed;
        // Without rules no draw is rejected, so there is exactly one draw per slot.
        EXPECT_EQ(outcome.draws, places.size());
        for (std::size_t s = 0; s < places.size(); ++s) {
            const Place to = places[s];
            // expected[s] is the source slot, so slot s must now hold what that slot held in the
            // original.
            const Place from = places[static_cast<std::size_t>(expected[s])];
            EXPECT_EQ(levelAt(image, to.world, to.index), levelAt(original, from.world, from.index));
            // The spot (row, screen, column) stays.
            const WorldTable table = worldTable(image, to.world);
            EXPECT_EQ(image.highNibble(table.rowTilesetAt(to.index)), 2);
            EXPECT_EQ(image.byte(table.screenColumnAt(to.index)), original.byte(table.screenColumnAt(to.index)));
        }
    }
}

// 3-9 needs bonus area 3 and 5-2 needs 5; the deal gives World 3 area 5 and
// World 5 area 3, so each must end in the other's world.
TEST(LevelSet, LevelsWithABonusRequirementMoveOnlyToWorldsWithTheirArea) {
    SmallMaps maps;
    for (std::uint8_t t : {0x03, 0x04, 0x05}) maps.add(1, t);
    // 3-9 sits on tile 0x0B.
    const int nine = maps.add(3, 0x0B);
    maps.add(3, 0x03);
    maps.add(5, 0x04);  // 5-2
    maps.add(5, 0x05);
    // The list is indexed by world minus one, so World 3 gets 5 and World 5 gets 3.
    const std::vector<std::int32_t> bonus{7, 4, 5, 4, 3, 6, 7, 8};
    // Levels are tracked by their enemy pointer, tuple element 1, read before any shuffle.
    const auto ninePointer = std::get<1>(levelAt(maps.build(), 3, nine));
    const auto twoPointer = std::get<1>(levelAt(maps.build(), 5, 0));
    for (std::int64_t seed = 1; seed <= 40; ++seed) {
        RomImage image = maps.build();
        shuffle(image, seed, kRegular, false, false, false, bonus);
        std::set<std::uint16_t> world3{std::get<1>(levelAt(image, 3, 0)), std::get<1>(levelAt(image, 3, 1))};
        std::set<std::uint16_t> world5{std::get<1>(levelAt(image, 5, 0)), std::get<1>(levelAt(image, 5, 1))};
        // For every seed, 3-9's pointer must be among World 5's two entries and 5-2's pointer
        // among World 3's.
        EXPECT_EQ(world5.count(ninePointer), 1u) << seed;
        EXPECT_EQ(world3.count(twoPointer), 1u) << seed;
    }
}

// World 1 fills slots 0-4, World 2 has slot 5; slot 4 is closed to World 1's
// levels. A World 1 level is never drawn into slot 4, but one can be pushed
// into it from slot 5's side in the last step, outside the fortress set.
TEST(LevelSet, TheWorld1ExclusionIsOneSidedOutsideTheFortresses) {
    // The check runs once on the regular set (tile 0x04) and once on the fortress set (tile 0x67).
    for (const std::uint8_t tile : {std::uint8_t{0x04}, std::uint8_t{0x67}}) {
        SmallMaps maps;
        for (int i = 0; i < 5; ++i) maps.add(1, tile);
        maps.add(2, tile);
        const RomImage original = maps.build();
        int pushedIn = 0;
        for (std::int64_t seed = 1; seed <= 60; ++seed) {
            RomImage image = original;
            const auto outcome = shuffle(image, seed, tile == 0x67 ? kFortresses : kRegular);
            // A final draw landing on slot 4 (draw % 6 == 4) is the only way, outside the
            // fortresses, for a World 1 level to be pushed into slot 4.
            const bool lastDrawWasSlot4 = rawDraws(seed, outcome.draws).back() % 6 == 4;
            if (tile == 0x67 || !lastDrawWasSlot4) {
                // Otherwise slot 4, World 1's entry 4, must hold World 2's level.
                EXPECT_EQ(homeWorldAt(image, 1, 4), 2) << seed;
            } else {
                EXPECT_EQ(homeWorldAt(image, 1, 4), 1) << seed;
                EXPECT_EQ(homeWorldAt(image, 2, 0), 2) << seed;
                ++pushedIn;
            }
        }
        if (tile == 0x04) {
            // Over 60 seeds the push-in branch must be reached at least once for the regular set,
            // so the else branch is exercised.
            EXPECT_GT(pushedIn, 0);
        }
    }
}

// World 1 holds slots 0-3; World 3 holds 3-9 (slot 4, closed to World 1's
// levels) and a free stage (slot 5). With World 1 on bonus area 3 and World 3
// on another, slot 4 is a dead end exactly when none of the first four draws
// picks slot 4 or 5: every draw from then on is rejected.
SmallMaps deadEndMaps(bool withWayOut) {
    SmallMaps maps;
    for (std::uint8_t t : {0x03, 0x04, 0x05, 0x06}) maps.add(1, t);
    maps.add(3, 0x0B);
    // Without slot 5 every attempt dead-ends, which the failure test relies on.
    if (withWayOut) maps.add(3, 0x03);
    return maps;
}
// Entry 0 puts World 1 on area 3 and entry 2 puts World 3 on area 5.
const std::vector<std::int32_t> kDeadEndBonus{3, 4, 5, 4, 5, 6, 7, 8};

TEST(LevelSet, AnAttemptPastTheRejectionLimitStartsAgainFromItsNextDraw) {
    std::int64_t seed = 1;
    // The map dead-ends at slot 4 when each of the first four draws picks a slot from 0 to 3.
    auto deadAtSlot4 = [](std::int64_t s) {
        const auto d = rawDraws(s, 4);
        return std::all_of(d.begin(), d.end(), [](std::uint64_t v) { return v % 6 < 4; });
    };
    while (!deadAtSlot4(seed) || deadAtSlot4(static_cast<std::int64_t>(rawDraws(seed, 100007).back()))) ++seed;

    const RomImage original = deadEndMaps(true).build();
    RomImage image = original;
    const auto outcome = shuffle(image, seed, kRegular, false, false, false, kDeadEndBonus);
    // Four accepted draws, 100001 rejected ones, the one that sees the limit,
    // then the new seed.
    const auto restartSeed = static_cast<std::int64_t>(rawDraws(seed, 100007).back());
    ASSERT_EQ(outcome.restarts(), 1);
    EXPECT_EQ(outcome.attemptSeeds[1], restartSeed);

    // Running directly from the restart seed gives identical bytes, so nothing from the abandoned
    // attempt survives in the image.
    RomImage fresh = original;
    const auto direct = shuffle(fresh, restartSeed, kRegular, false, false, false, kDeadEndBonus);
    EXPECT_EQ(direct.restarts(), 0);
    EXPECT_EQ(image.data(), fresh.data());
    // Draws accumulate across attempts.
    EXPECT_EQ(outcome.draws, 100007 + direct.draws);
}

TEST(LevelSet, ASetThatCanNeverBeShuffledEndsWithAReasonAndWritesNothing) {
    const RomImage original = deadEndMaps(false).build();
    RomImage image = original;
    try {
        // With no free slot, every attempt dead-ends. The shuffle must throw GenerationError
        // naming the regular stages and leave the image unchanged.
        shuffle(image, 5, kRegular, false, false, false, kDeadEndBonus);
        FAIL() << "no error";
    } catch (const GenerationError& e) {
        EXPECT_NE(std::string(e.what()).find("regular stages could not be shuffled"), std::string::npos) << e.what();
    }
    EXPECT_EQ(image.data(), original.data());
}

TEST(LevelSet, LostLevelsReplaceMapLevelsAndAreNeverWrittenBack) {
    const auto synthetic = test_support::buildSyntheticImage(5);
    // Each lost level's enemy pointer is assembled little-endian from its low and high bytes.
    std::set<std::uint16_t> lostEnemies;
    for (const auto& lost : kLostLevels)
        lostEnemies.insert(static_cast<std::uint16_t>(lost.enemyLow | lost.enemyHigh << 8));
    // The world tables span from World 1's base to the end of World 8's table.
    const std::int64_t tablesBegin = kWorldTableBases[0];
    const std::int64_t tablesEnd = worldTable(RomImage(synthetic), 8).end();
    int seedsWithLostLevels = 0;
    for (std::int64_t seed = 1; seed <= 10; ++seed) {
        RomImage image{synthetic};
        const auto outcome = shuffle(image, seed, kRegular, true);
        // The permutation lists the map slots first and the lost levels after them. Any source
        // index of mapSlots or more is a lost level.
        const std::size_t mapSlots = outcome.permutation.size() - kLostLevels.size();
        int lostOnMap = 0;
        for (std::size_t s = 0; s < mapSlots; ++s) {
            lostOnMap += outcome.permutation[s] >= static_cast<int>(mapSlots) ? 1 : 0;
        }
        seedsWithLostLevels += lostOnMap > 0 ? 1 : 0;

        // Outside the tables only the lost levels' fixed bytes change.
        std::set<std::int64_t> fixed;
        // Each fixed byte run of the lost levels must appear in full, and its offsets are recorded
        // so they can be excused below.
        for (const auto& run : kLostLevelBytes) {
            EXPECT_EQ(image.bytes(run.offset, static_cast<std::int64_t>(run.length)),
                      std::vector<std::uint8_t>(run.bytes.begin(),
                                                run.bytes.begin() + static_cast<std::ptrdiff_t>(run.length)));
            for (std::size_t i = 0; i < run.length; ++i) fixed.insert(run.offset + static_cast<std::int64_t>(i));
        }
        int lostPointersOnMap = 0;
        for (int world = 1; world <= 8; ++world) {
            const WorldTable table = worldTable(image, world);
            for (int i = 0; i < table.count; ++i)
                lostPointersOnMap += lostEnemies.count(image.word(table.enemyPointerAt(i))) > 0;
        }
        // Each map slot filled by a lost level must carry a lost level's enemy pointer, so there
        // are at least lostOnMap such entries.
        EXPECT_GE(lostPointersOnMap, lostOnMap);
        // The original bytes, with only the table range and the fixed runs taken from the result,
        // must equal the result. No other byte may change.
        auto expected = synthetic;
        for (std::int64_t at = tablesBegin; at < tablesEnd; ++at)
            expected[static_cast<std::size_t>(at)] = image.byte(at);
        for (const std::int64_t at : fixed) expected[static_cast<std::size_t>(at)] = image.byte(at);
        EXPECT_TRUE(expected == image.data());
    }
    // More than half of the ten seeds must place at least one lost level on the map.
    EXPECT_GT(seedsWithLostLevels, 5);
}

TEST(LevelSet, LockNumbersStayWithTheSpots) {
    for (const bool ships : {false, true}) {
        // With ships the lock table has 17 rows; without them it has 14.
        const auto locks =
            ships ? std::vector<FortressLock>(kFortressLocksWithShips.begin(), kFortressLocksWithShips.end())
                  : std::vector<FortressLock>(kFortressLocks.begin(), kFortressLocks.end());
        const RomImage original{test_support::buildSyntheticImage(2)};
        for (std::int64_t seed = 1; seed <= 5; ++seed) {
            RomImage image = original;
            const auto outcome = shuffle(image, seed, kFortresses, false, true, ships);
            ASSERT_EQ(outcome.permutation.size(), locks.size());
            std::set<int> moved(outcome.permutation.begin(), outcome.permutation.end());
            EXPECT_EQ(moved.size(), locks.size());
            for (std::size_t k = 0; k < locks.size(); ++k) {
                // The lock byte of the level now in slot k must carry slot k's lock number in its
                // high nibble and keep its own low nibble.
                const std::int64_t lockByte = locks[static_cast<std::size_t>(outcome.permutation[k])].lockByte;
                EXPECT_EQ(image.highNibble(lockByte), locks[k].lockNumber) << "slot " << k;
                EXPECT_EQ(image.lowNibble(lockByte), original.lowNibble(lockByte));
            }
            // World 1's fortress never reaches a closed slot in the fortress set.
            for (const int closed : {2, 3, 4, 8, 10, 11, 13, 14, 15, 16}) {
                // Index 0 is World 1's fortress. Closed slots at or past the table size are
                // skipped, so without ships 14, 15 and 16 go unchecked.
                if (closed < static_cast<int>(locks.size())) {
                    EXPECT_NE(outcome.permutation[static_cast<std::size_t>(closed)], 0);
                }
            }
        }
    }
}

TEST(LevelSet, AnEmptyFortressSetStillWritesEachSpotsOwnLockNumber) {
    SmallMaps maps;
    maps.add(2, 0x03);
    RomImage image = maps.build();
    // Every lock byte is preset to 0xF5. After the shuffle each must read lockNumber << 4 | 5, so
    // a lock number of 3 gives 0x35.
    for (const auto& lock : kFortressLocks) image.setByte(lock.lockByte, 0xF5);
    std::ostringstream log;
    const auto outcome = shuffleLevelSetOn(image, 3, kFortresses, false, false, false, kStarting, log);
    // The map has no fortress, so no draw happens, the permutation is empty and the log holds only
    // the header.
    EXPECT_EQ(outcome.draws, 0u);
    EXPECT_TRUE(outcome.permutation.empty());
    for (const auto& lock : kFortressLocks) EXPECT_EQ(image.byte(lock.lockByte), (lock.lockNumber << 4) | 5);
    EXPECT_EQ(log.str(), "\nSUMMARY\n\n");
}

TEST(LevelSet, CastleShuffleMakesTheAirshipTablesFollow) {
    for (std::int64_t seed = 1; seed <= 5; ++seed) {
        BrimvaleGenerator g;
        g.setImage(test_support::buildSyntheticImage(3));
        // The ship autoscrollers are removed first, as patchedImage does in the driver tests.
        levels::removeShipAutoscrollers(g.rom());
        std::ostringstream log;
        const auto outcome = shuffleLevelSetOn(g.rom(), seed, kCastles, false, false, false, kStarting, log);
        ASSERT_EQ(outcome.permutation.size(), 7u);
        for (std::size_t k = 0; k < 7; ++k) {
            // The permutation entry names the source castle, and the airship listed at that index
            // must now belong to World k + 1.
            const auto& ship = kAirships[static_cast<std::size_t>(outcome.permutation[k])];
            // World k + 1's castle spot and its airship words name the same airship.
            const auto castle = levelAt(g.rom(), static_cast<int>(k + 1), kShipEntryPatches[k].entry);
            EXPECT_EQ(std::get<1>(castle), ship.enemyLow | ship.enemyHigh << 8);
            // Two word tables, indexed 2 * k from 0x192A1 and 0x19291, hold each world's airship
            // enemy and layout pointers.
            EXPECT_EQ(g.rom().word(0x192A1 + 2 * static_cast<std::int64_t>(k)), ship.enemyLow | ship.enemyHigh << 8);
            EXPECT_EQ(g.rom().word(0x19291 + 2 * static_cast<std::int64_t>(k)), ship.layoutLow | ship.layoutHigh << 8);
        }
    }
}

TEST(LevelSet, SummaryNamesEverySlotWithItsLevelAndBonusArea) {
    SmallMaps maps;
    const int stage = maps.add(8, 0x03, 2);  // 8-1 must pair with bonus area 8
    maps.setPointers(8, stage, 0xC0AB, 0x0A05);
    RomImage image = maps.build();
    std::ostringstream log;
    shuffleLevelSetOn(image, 9, kRegular, false, false, false, kStarting, log);
    // The line names the slot and its level, then the pointer bytes low first in unpadded
    // lowercase hex (0x0A05 prints "5 a"), then the pairing rule.
    EXPECT_EQ(log.str(), "\nSUMMARY\n\n8-1 = 8-1 Enemy Pointer:  ab c0 5 a EXCEPTION:  MUST PAIR WITH BONUS SET 8\n");

    // The lost levels print as World 11, after the map's slots.
    RomImage withLost = maps.build();
    std::ostringstream lostLog;
    shuffleLevelSetOn(withLost, 9, kRegular, true, false, false, kStarting, lostLog);
    std::istringstream lines(lostLog.str());
    std::string line;
    std::vector<std::string> slots;
    while (std::getline(lines, line)) {
        if (!line.empty() && line != "SUMMARY") slots.push_back(line);
    }
    // One map slot plus eight lost levels gives nine lines, with the map's slot first.
    ASSERT_EQ(slots.size(), 9u);
    EXPECT_EQ(slots[0].rfind("8-1 = ", 0), 0u);
    for (std::size_t k = 1; k < 9; ++k) EXPECT_EQ(slots[k].rfind("11-", 0), 0u) << slots[k];
}

}  // namespace
}  // namespace brimvale
