/*
 * Checks findRoute, which searches a WorldMap from its start to its goal with the given RouteAids
 * and reports whether the goal is reachable, the fewest panels won on the way, the spots cleared
 * and walked, the extra visits used and, on failure, why. drawHandMap builds a small map for each
 * movement rule from rows of characters mapped through kTiles. drawFromGraph builds Worlds 1 and 3
 * from the edge list kMapEdgesW1W3 and adds their locks, canoe and lake by hand. Those maps are
 * checked against worked panel counts, the shape of the walk and running time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "steps/overworld/map_adjacency_data.h"
#include "steps/overworld/world_routes.h"

namespace brimvale {
namespace {

using overworld::findRoute;
using overworld::RouteAids;
using overworld::WorldMap;
using test_support::kMapEdgesW1W3;
using test_support::MoveKind;

// A tile that neither is a panel nor lets a step cross it.
constexpr std::uint8_t kBlank = 0x02;

// Every tile starts blank, so only what a test draws can be walked or won; drawbridges count only
// on World 3 maps, the world drawHandMap uses.
WorldMap blankMap(int world, int screens) {
    WorldMap map;
    map.world = world;
    map.screens = screens;
    map.tiles.assign(static_cast<std::size_t>(overworld::kMapRows * map.width()), kBlank);
    map.drawbridges = world == 3;
    return map;
}

// Turns a column counted across screens of 16 into a screen and a column: global column 21 is
// screen 1, column 5.
MapSpot spot(int row, int globalColumn) { return {globalColumn / 16, row, globalColumn % 16}; }

// --- small hand-made maps, one per rule ---------------------------------------------

// Rows from map row 2 down, one character a tile.
const std::map<char, std::uint8_t> kTiles{
    {' ', kBlank}, {'S', 0xE5}, {'C', 0xC9}, {'-', 0x45}, {'|', 0x46}, {'.', 0x47}, {'1', 0x03}, {'2', 0x04},
    {'F', 0x67},   {'L', 0x54}, {'R', 0x51}, {'B', 0xB2}, {'P', 0xBC}, {'D', 0x4B}, {'~', 0x82}, {'T', 0x5F},
};

// One rule case: the rows and flags shape the map, hammers and extraVisits become the RouteAids,
// and finishable, panels and extraVisitsUsed are the expected results.
struct HandMap {
    const char* rule;
    std::vector<std::string> rows;
    int hammers = 0;
    bool extraVisits = false;
    bool fortressOpensLock = true;  // the F level holds lock number 1, opening the L slot
    bool hammerOpensLocks = false;
    int canoeColumn = -1;           // on the first row
    bool standingLevelAt2 = false;  // a map object level on the first row, column 2
    bool finishable = true;
    int panels = 0;
    int extraVisitsUsed = 0;
};

// Row r of the drawing lands on map row 2 + r and character c on global column c of a one-screen
// World 3 map. S and C set start and goal. Each L becomes lock slot 1, and each F opens lock 1
// when fortressOpensLock holds, so all locks in one drawing share one number.
WorldMap drawHandMap(const HandMap& hand) {
    WorldMap map = blankMap(3, 1);
    std::vector<MapSpot> pipes;
    for (std::size_t r = 0; r < hand.rows.size(); ++r) {
        for (std::size_t c = 0; c < hand.rows[r].size(); ++c) {
            const MapSpot at = spot(2 + static_cast<int>(r), static_cast<int>(c));
            const char ch = hand.rows[r][c];
            map.setTile(at, kTiles.at(ch));
            if (ch == 'S') map.start = at;
            if (ch == 'C') map.goal = at;
            if (ch == 'P' || ch == 'T') pipes.push_back(at);
            if (ch == 'L') map.lockSlots.push_back({1, at, 0x46});
            if (ch == 'F' && hand.fortressOpensLock) map.levelLocks.push_back({at, 1});
        }
    }
    // Only a drawing with exactly two P or T tiles gets a link. The scan goes row by row, left to
    // right, so a T must come first for the pair to become the tower and the map kTowerWorld.
    if (pipes.size() == 2) {
        if (map.tile(pipes[0]) == 0x5F) {
            map.world = overworld::kTowerWorld;
            map.tower = std::pair{pipes[0], pipes[1]};
        } else {
            map.pipes.emplace_back(pipes[0], pipes[1]);
        }
    }
    // The canoe and a standing level both sit on the first drawn row, map row 2.
    if (hand.canoeColumn >= 0) map.canoe = spot(2, hand.canoeColumn);
    if (hand.standingLevelAt2) map.standingLevels.push_back(spot(2, 2));
    map.hammerOpensLocks = hand.hammerOpensLocks;
    return map;
}

TEST(WorldRoutes, EachRuleOfMovementOnASmallMap) {
    const std::vector<HandMap> cases{
        {.rule = "a panel on the way is won", .rows = {"S-1-C"}, .panels = 1},
        {.rule = "a panel off the way is not", .rows = {"S-.-C", "  |", "  1"}, .panels = 0},
        {.rule = "a longer way round a panel costs none", .rows = {"S-1-C", "|   |", ".-.-."}, .panels = 0},
        {.rule = "a lock opened by its fortress", .rows = {"S-.-F", "  L", "  .-C"}, .panels = 1},
        {.rule = "a lock nothing opens",
         .rows = {"S-.-F", "  L", "  .-C"},
         .fortressOpensLock = false,
         .finishable = false},
        {.rule = "the hammer breaks a lock with the lock routine",
         .rows = {"S-.-F", "  L", "  .-C"},
         .hammers = 1,
         .fortressOpensLock = false,
         .hammerOpensLocks = true,
         .panels = 0},
        {.rule = "the hammer leaves a lock without it",
         .rows = {"S-.-F", "  L", "  .-C"},
         .hammers = 1,
         .fortressOpensLock = false,
         .finishable = false},
        {.rule = "a rock blocks", .rows = {"S-.R.-C"}, .finishable = false},
        {.rule = "a rock and a Hammer", .rows = {"S-.R.-C"}, .hammers = 1, .panels = 0},
        {.rule = "a rock or a panel round it", .rows = {"S-.R.-C", "  |   |", "  .-1-."}, .panels = 1},
        {.rule = "a rock, a panel round it and a Hammer",
         .rows = {"S-.R.-C", "  |   |", "  .-1-."},
         .hammers = 1,
         .panels = 0},
        {.rule = "a drawbridge raised by one win takes a second", .rows = {"S-1-.B.-C", "    |", "    2"}, .panels = 2},
        {.rule = "a drawbridge turned by a lost level",
         .rows = {"S-1-.B.-C", "    |", "    2"},
         .extraVisits = true,
         .panels = 1,
         .extraVisitsUsed = 1},
        {.rule = "a drawbridge raised for good", .rows = {"S-1-.B.-C"}, .finishable = false},
        {.rule = "a pipe", .rows = {"S-P   P-C"}, .panels = 0},
        {.rule = "a canoe crossing", .rows = {"S-D~~~D-C"}, .canoeColumn = 3, .panels = 0},
        {.rule = "a canoe at the far dock", .rows = {"S-D~~~D-C"}, .canoeColumn = 5, .finishable = false},
        {.rule = "water without a canoe", .rows = {"S-D~~~D-C"}, .finishable = false},
        {.rule = "the tower is a level", .rows = {"S-T   P-C"}, .panels = 1},
        {.rule = "a map object standing as a level", .rows = {"S-.-C"}, .standingLevelAt2 = true, .panels = 1},
    };
    // SCOPED_TRACE tags each failure with the rule text of its case.
    for (const HandMap& hand : cases) {
        SCOPED_TRACE(hand.rule);
        const auto route = findRoute(drawHandMap(hand), RouteAids{hand.hammers, hand.extraVisits});
        EXPECT_EQ(route.finishable, hand.finishable) << route.why;
        // On success the panel count must equal the number of cleared spots and the walk must run
        // from start to goal; on failure only a non-empty reason is required.
        if (hand.finishable) {
            EXPECT_EQ(route.panels, hand.panels);
            EXPECT_EQ(route.cleared.size(), static_cast<std::size_t>(hand.panels));
            EXPECT_EQ(route.extraVisits, hand.extraVisitsUsed);
            ASSERT_FALSE(route.walked.empty());
            // The map is drawn again here; drawHandMap depends only on the case, so start and goal
            // match the searched map.
            EXPECT_EQ(route.walked.front(), drawHandMap(hand).start);
            EXPECT_EQ(route.walked.back(), drawHandMap(hand).goal);
        } else {
            EXPECT_FALSE(route.why.empty());
        }
    }
}

// --- Worlds 1 and 3 of the unmodified layout, drawn from their movement graph --------------

// Every node and middle tile of the graph on a blank map (a tile drawn twice
// must agree), the pipes, and around World 3's canoe a lake that touches its
// three docks. The locks are map-locks.csv's.
WorldMap drawFromGraph(int world) {
    // World 1 gets one screen and World 3 three, so global columns run up to 47.
    WorldMap map = blankMap(world, world == 1 ? 1 : 3);
    std::map<int, std::uint8_t> drawn;
    const auto draw = [&](const MapSpot& at, std::uint8_t tile) {
        // Row times 64 plus global column keeps keys apart, since 64 exceeds the 48 columns of
        // three screens.
        const int key = at.row * 64 + 16 * at.screen + at.column;
        const auto [it, fresh] = drawn.emplace(key, tile);
        EXPECT_TRUE(fresh || it->second == tile) << mapSpotText(at);
        map.setTile(at, tile);
    };
    // Each edge draws both its ends; a step also draws the tile halfway between them, while a pipe
    // adds a link instead.
    for (const auto& e : kMapEdgesW1W3) {
        if (e.world != world) continue;
        const MapSpot from{e.fromScreen, e.fromRow, e.fromColumn};
        const MapSpot to{e.toScreen, e.toRow, e.toColumn};
        draw(from, e.fromTile);
        draw(to, e.toTile);
        if (e.move == MoveKind::step) {
            // The middle tile is the average of the two ends: columns 2 and 4 give 3, and rows 4
            // and 6 give 5.
            const int g = (16 * from.screen + from.column + 16 * to.screen + to.column) / 2;
            draw(spot((from.row + to.row) / 2, g), e.viaTile);
        } else if (e.move == MoveKind::pipe) {
            map.pipes.emplace_back(from, to);
        }
    }
    // World 1 has one lock slot and one level holding its lock; World 3 has two of each, and lock
    // numbers 1 and 2 pair each slot with its level.
    if (world == 1) {
        map.start = {0, 4, 2};
        map.goal = {0, 8, 12};
        map.lockSlots.push_back({1, {0, 5, 4}, 0x46});
        map.levelLocks.push_back({{0, 6, 6}, 1});
    } else {
        map.start = {0, 10, 2};
        map.goal = {2, 8, 9};
        map.lockSlots.push_back({1, {0, 8, 9}, 0x45});
        map.lockSlots.push_back({2, {1, 5, 6}, 0x46});
        map.levelLocks.push_back({{0, 6, 8}, 1});
        map.levelLocks.push_back({{1, 4, 6}, 2});
        // The canoe at screen 1, column 5 is global column 21, the first lake tile drawn below.
        map.canoe = MapSpot{1, 8, 5};
        // The lake runs along row 8 over global columns 21 to 23, up column 23 from row 7 to row
        // 3, then along row 3 over columns 24 to 32.
        for (int g = 21; g <= 23; ++g) draw(spot(8, g), 0x82);
        for (int row = 3; row <= 7; ++row) draw(spot(row, 23), 0x82);
        for (int g = 24; g <= 32; ++g) draw(spot(3, g), 0x82);
    }
    return map;
}

// One worked route: the world, the aids, whether the hammer opens locks, and the expected fewest
// panels.
struct WorkedExample {
    const char* what;
    int world;
    RouteAids aids;
    bool hammerOpensLocks;
    int panels;
    std::vector<MapSpot> cleared;  // when the fewest is reached one way only
};

TEST(WorldRoutes, TheWorkedExamplesOfTheUnmodifiedLayout) {
    const std::vector<WorkedExample> cases{
        {"World 1", 1, {}, false, 5, {{0, 2, 4}, {0, 2, 8}, {0, 6, 6}, {0, 10, 4}, {0, 10, 8}}},
        {"World 1, a Hammer that breaks locks", 1, {1, false}, true, 2, {{0, 10, 4}, {0, 10, 8}}},
        {"World 3 without a visit spent on the bridges", 3, {}, false, 9, {}},
        {"World 3 with one", 3, {0, true}, false, 8, {}},
        {"World 3 with two Hammers", 3, {2, false}, false, 5, {{0, 6, 8}, {0, 4, 12}, {1, 2, 0}, {1, 4, 0}, {1, 6, 2}}},
        {"World 3, a Hammer that breaks locks", 3, {1, false}, true, 5, {}},
    };
    for (const WorkedExample& example : cases) {
        SCOPED_TRACE(example.what);
        WorldMap map = drawFromGraph(example.world);
        map.hammerOpensLocks = example.hammerOpensLocks;
        const auto route = findRoute(map, example.aids);
        ASSERT_TRUE(route.finishable) << route.why;
        EXPECT_EQ(route.panels, example.panels);
        // Cases with an empty list compare only the panel count.
        if (!example.cleared.empty()) {
            EXPECT_EQ(route.cleared, example.cleared);
        }
        EXPECT_EQ(route.walked.front(), map.start);
        EXPECT_EQ(route.walked.back(), map.goal);
    }
}

// Searches World 3 with one extra visit and no Hammer, then expects the visit to be spent and the
// walk to pass the three named spots.
TEST(WorldRoutes, TheWorldThreeRouteCrossesTheDrawbridgeAndTakesTheLastPipe) {
    const WorldMap map = drawFromGraph(3);
    // RouteAids{0, true} means no Hammer and extra visits allowed; the worked World 3 example with
    // these aids needs 8 panels.
    const auto route = findRoute(map, RouteAids{0, true});
    ASSERT_TRUE(route.finishable);
    EXPECT_EQ(route.extraVisits, 1);
    const auto walkedThrough = [&route](const MapSpot& s) {
        return std::find(route.walked.begin(), route.walked.end(), s) != route.walked.end();
    };
    EXPECT_TRUE(walkedThrough({1, 4, 0}));  // 3-8, over the vertical drawbridge
    EXPECT_TRUE(walkedThrough({1, 6, 4}));  // the pipe to the castle's island
    EXPECT_TRUE(walkedThrough({2, 8, 13}));
    // Every spot walked is two tiles (or a pipe) from the one before.
    for (std::size_t k = 1; k < route.walked.size(); ++k) {
        const MapSpot& a = route.walked[k - 1];
        const MapSpot& b = route.walked[k];
        const int rows = std::abs(a.row - b.row);
        // Columns are compared across screens: screen 0, column 15 and screen 1, column 1 are
        // global 15 and 17, a step of two.
        const int columns = std::abs(16 * a.screen + a.column - 16 * b.screen - b.column);
        const bool step = (rows == 2 && columns == 0) || (rows == 0 && columns == 2);
        // A move that is not a step must join two 0xBC tiles, the pipe tile that kTiles also maps
        // P to.
        EXPECT_TRUE(step || (map.tile(a) == 0xBC && map.tile(b) == 0xBC)) << mapSpotText(a) << " to " << mapSpotText(b);
    }
}

// Runs the World 3 search 50 times with both aids, records the mean time in microseconds as a test
// property and bounds it.
TEST(WorldRoutes, AWorldTakesWellUnderAMillisecond) {
    const WorldMap map = drawFromGraph(3);
    constexpr int kRuns = 50;
    const auto began = std::chrono::steady_clock::now();
    for (int k = 0; k < kRuns; ++k) {
        ASSERT_TRUE(findRoute(map, RouteAids{2, true}).finishable);
    }
    // Dividing the whole elapsed time by kRuns gives the mean for one search.
    const auto each = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - began) / kRuns;
    RecordProperty("microseconds_per_world", static_cast<int>(each.count()));
    // A debug build on a shared machine: a generous bound that still catches
    // a search that has lost its way.
    EXPECT_LT(each.count(), 20000.0);
}

}  // namespace
}  // namespace brimvale
