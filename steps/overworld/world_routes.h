#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/map_spot.h"
#include "core/rom_image.h"
#include "steps/overworld/lock_owners_data.h"

// The way through each world: from the Start to the castle (Bowser's Castle
// in World 8), the fewest level panels Mario must clear, and which. The map
// is read from an image alone (layout, world level table, pipe table, lock
// bytes and lock slots, map objects) into a WorldMap; the search then works
// on the WorldMap, which the tests also build by hand.
//
// How Mario moves: a step is two tiles and reads only the middle tile, which
// must be in the step list of its axis; an uncleared panel is a dead end
// (only the step back is allowed); winning a level clears its panel and, for
// a level with a lock number k, opens lock slot k of the world; a Hammer
// breaks the first rock (and, with the hammer-lock routine in the image, the
// first lock) next to Mario, looking up, down, left, right; World 3's
// drawbridges pass by the parity of the turn-ending visits made so far; the
// two ends of a pipe table entry lead to each other; the canoe rides over
// water between the docks of its lake; the World 5 tower takes Mario up to
// the sky pipe as a level of its own.
//
// Where it rests on an inference rather than on what the listing states:
// the tower's exit side (inferred from its rooms, not run); the start-row
// table's offset (a hand count); the goal is the castle, the airship's
// later landing spots not being checked for reach; a won level clears its
// own spot only (rows 9 and 10 share one completion bit, which on a modified
// map could clear a second tile after a reload); Game Over is left out. Two
// simplifications of its own: a lost level returns Mario to his last won
// spot, and the canoe, once reached, carries him between any two docks of
// its lake.

namespace brimvale::overworld {

// --- what the maps are made of ----------------------------------------------------

inline constexpr int kMapRows = 9;  // map rows 2 to 10
inline constexpr int kFirstRow = 2;
inline constexpr int kScreenColumns = 16;
// Screens of Worlds 1 to 8.
inline constexpr std::array<int, 8> kMapScreensPerWorld{1, 2, 3, 2, 2, 3, 2, 4};

// The tiles a step may cross: one list for left and right, one for up and
// down (World 3's drawbridges 0xB2 and 0xB1 among them).
inline constexpr std::array<std::uint8_t, 9> kAcrossTiles{0x45, 0xB2, 0xB3, 0xAC, 0xB7, 0xB8, 0xB9, 0xDA, 0xE6};
inline constexpr std::array<std::uint8_t, 7> kUpDownTiles{0x46, 0xB1, 0xAA, 0xAB, 0xB0, 0xBA, 0xDB};
inline constexpr std::uint8_t kDrawbridgeAcross = 0xB2;  // passes while the bridge flag is 0
inline constexpr std::uint8_t kDrawbridgeUpDown = 0xB1;  // passes while the bridge flag is 1
// A tile is a panel when it is at least the threshold of its quadrant.
inline constexpr std::array<std::uint8_t, 4> kPanelThresholds{0x03, 0x67, 0xBF, 0xE9};
constexpr bool isPanelTile(std::uint8_t tile) { return tile >= kPanelThresholds[tile >> 6]; }
// Rocks a Hammer breaks, and the path each leaves.
inline constexpr std::uint8_t kRockAcross = 0x51;  // becomes 0x45
inline constexpr std::uint8_t kRockUpDown = 0x52;  // becomes 0x46
inline constexpr std::array<std::uint8_t, 3> kLockTiles{0x54, 0x56, 0xE4};
inline constexpr std::uint8_t kAcrossPath = 0x45;
inline constexpr std::uint8_t kUpDownPath = 0x46;
inline constexpr std::uint8_t kDock = 0x4B;
inline constexpr std::uint8_t kFirstWaterTile = 0x82;
inline constexpr std::uint8_t kLastWaterTile = 0xA9;
inline constexpr std::uint8_t kCastleTile = 0xC9;
inline constexpr std::uint8_t kBowsersCastleTile = 0xCC;

// --- where the image holds them ---------------------------------------------------

// The start row of Worlds 1 to 8 (map Y in pixels, 16 to a row); the Start
// is always column 2 of screen 0. This offset rests on a hand count from the
// nearest address the game's listing gives, not on a stated address.
inline constexpr std::int64_t kStartRows = 0x3C39A;
inline constexpr int kStartColumn = 2;
// The pipe table from its entry 0: screens, columns and rows, 24 entries
// each; an entry's two ends are its high and its low nibbles.
inline constexpr std::int64_t kPipeTableScreens = 0x46AA;
inline constexpr std::int64_t kPipeTableColumns = 0x46C2;
inline constexpr std::int64_t kPipeTableRows = 0x46DA;
struct PipeEntries {
    int world;
    int first;
    int count;
};
// The pipe table entries on each world's map. Entry 0 is World 5's tower:
// its high end is the sky pipe, its low end the tower.
inline constexpr std::array<PipeEntries, 7> kPipeEntriesByWorld{
    {{2, 1, 1}, {3, 18, 3}, {4, 21, 2}, {5, 23, 1}, {6, 2, 2}, {7, 4, 8}, {8, 12, 6}}};
inline constexpr int kTowerWorld = 5;
inline constexpr int kTowerPipeEntry = 0;
// The fortress effects: four slot numbers per world (FortressFX_W1 to W8),
// and per slot its place (screen in the low nibble, column in the high
// one), its row (16 to a row) and the tile it leaves. Lock number k of world
// n opens slot FortressFX_Wn[k - 1]; the padding of Worlds 1 and 2 is slot 0.
inline constexpr std::int64_t kLockSlotsByWorld = 0x14888;
inline constexpr int kLockSlotsPerWorld = 4;
inline constexpr std::int64_t kLockSlotPlaces = 0x14866;
inline constexpr std::int64_t kLockSlotRows = 0x14855;
inline constexpr std::int64_t kLockSlotTiles = 0x14877;
inline constexpr int kLockSlotCount = 17;
// The levels that hold a lock byte are known by the enemy pointer of their
// world level table entry (kLockOwnerEnemyPointers, in the order of
// levels::kFortressLocksWithShips).
// Map object kinds that stand on their spot as a level (World 7's Piranha
// Plants, World 8's tanks and ships), and the canoe.
inline constexpr std::array<std::uint8_t, 4> kStandingLevelKinds{0x07, 0x0D, 0x0E, 0x0F};
inline constexpr std::uint8_t kCanoeKind = 0x10;

// --- the map a search runs on -------------------------------------------------------

// One world's map as the route search sees it: the tiles of its screens
// side by side (row r, global column g = 16 * screen + column), and what the
// tiles do not tell.
struct WorldMap {
    int world = 1;
    int screens = 1;
    std::vector<std::uint8_t> tiles;  // kMapRows rows of 16 * screens tiles
    MapSpot start;
    MapSpot goal;
    std::vector<std::pair<MapSpot, MapSpot>> pipes;  // both ends lead to each other
    // World 5: the tower (low end) takes Mario up to the sky pipe as a level;
    // the sky pipe takes him back down freely.
    std::optional<std::pair<MapSpot, MapSpot>> tower;
    struct LockSlot {
        int lock = 0;  // 1 to 4
        MapSpot at;
        std::uint8_t opensTo = 0;
    };
    std::vector<LockSlot> lockSlots;
    struct LevelLock {
        MapSpot at;  // the spot of the level whose win opens the lock
        int lock = 0;
    };
    std::vector<LevelLock> levelLocks;
    std::vector<MapSpot> standingLevels;  // map objects that are levels on their spot
    std::optional<MapSpot> canoe;
    bool drawbridges = false;       // World 3: the bridge flag flips after every turn-ending visit
    bool hammerOpensLocks = false;  // the image holds the hammer's lock routine

    int width() const { return kScreenColumns * screens; }
    std::uint8_t tile(const MapSpot& spot) const;
    void setTile(const MapSpot& spot, std::uint8_t tile);
};

// Reads world 1 to 8's map from an image. Throws GenerationError when the
// image does not hold one (a start row off the map, no castle).
WorldMap readWorldMap(const RomImage& image, int world);

// What the player may bring into the world.
struct RouteAids {
    int hammers = 0;
    // Whether a visit that clears nothing but ends the turn (losing a level
    // once, or a Bros battle) may be spent to turn World 3's bridges.
    bool extraVisits = false;
};

struct WorldRoute {
    bool finishable = false;
    int panels = 0;                // levels won on the way, the tower included
    std::vector<MapSpot> cleared;  // in the order they are won
    std::vector<MapSpot> walked;   // every spot Mario stands on, Start to castle
    int hammersUsed = 0;
    int extraVisits = 0;
    std::string why;  // for a world that is not finishable
};

// The fewest panels from the Start to the goal. A world whose search would
// outgrow a fixed budget of states is reported as not finishable, with why.
WorldRoute findRoute(const WorldMap& map, const RouteAids& aids = {});

// --- finishable, always -----------------------------------------------------------

// The aids every player has: no item, and a level lost once wherever a lost
// level turns World 3's bridges.
inline constexpr RouteAids kEveryPlayersAids{0, true};

// Which of Worlds 1 to 8 an image lets Mario finish with those aids. A world
// whose map cannot be read counts as not finishable.
std::array<bool, 8> finishableWorlds(const RomImage& image);

// Every world's route in an image with those aids (a world whose map cannot
// be read: not finishable, the reader's reason as why), and the reason the
// game is refused: the first world of those to check (1 to 8) whose way it
// closes, and why; nothing when every world checked can be finished.
struct RouteCheck {
    std::array<WorldRoute, 8> routes;
    std::optional<std::string> refusal;
};
RouteCheck checkWorldRoutes(const RomImage& output, const std::array<bool, 8>& check);

}  // namespace brimvale::overworld
