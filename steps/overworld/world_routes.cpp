/*
 * Reads one world's overworld map out of the image and searches it for a way from the start to the
 * castle. readWorldMap gathers tiles, start, goal, pipe pairs, lock slots, lock-owning levels, the
 * tower link, the canoe and standing levels into a WorldMap. Search indexes that map once and runs
 * a 0-1 breadth-first search over states of won panels, opened gates, Hammers left, bridge parity
 * and the tower climb; tell then replays the winning chain as a walked route. finishableWorlds and
 * checkWorldRoutes run readWorldMap then findRoute for each of the eight worlds, and a failed read
 * makes that world unfinishable.
 */
#include "steps/overworld/world_routes.h"

#include <algorithm>
#include <deque>
#include <unordered_map>
#include <unordered_set>

#include "core/generation_error.h"
#include "core/world_tables.h"
#include "steps/levels/level_shuffle.h"
#include "steps/overworld/map_hammer_bros.h"
#include "steps/played_game.h"

namespace brimvale::overworld {

// The lock owners are matched by position: entry k of the enemy pointers takes its lock number
// from entry k of the fortress locks.
static_assert(kLockOwnerEnemyPointers.size() == levels::kFortressLocksWithShips.size());

// Screens sit side by side in one row of width(), so a spot is map column kScreenColumns * screen
// + column of row row - kFirstRow; at() throws std::out_of_range rather than reading past the
// tiles.
std::uint8_t WorldMap::tile(const MapSpot& spot) const {
    return tiles.at(
        static_cast<std::size_t>((spot.row - kFirstRow) * width() + kScreenColumns * spot.screen + spot.column));
}

// Same index as tile(), so a spot written here reads back there.
void WorldMap::setTile(const MapSpot& spot, std::uint8_t value) {
    tiles.at(static_cast<std::size_t>((spot.row - kFirstRow) * width() + kScreenColumns * spot.screen + spot.column)) =
        value;
}

namespace {

std::string worldName(int world) { return "World " + std::to_string(world); }

// A spot is on this world's map when its screen is below map.screens and its row and column fall
// within the map's bounds; table entries that fail are skipped rather than indexed.
bool onMap(const WorldMap& map, const MapSpot& spot) {
    return spot.screen >= 0 && spot.screen < map.screens && spot.row >= kFirstRow && spot.row < kFirstRow + kMapRows &&
           spot.column >= 0 && spot.column < kScreenColumns;
}

}  // namespace

// Throws GenerationError when the start row is off the map or no on-map level table entry shows
// the castle tile; off-map entries, slots, pipes and objects are skipped without an error.
WorldMap readWorldMap(const RomImage& image, int world) {
    WorldMap map;
    map.world = world;
    // world counts from 1, so World 1 takes entry 0; at() throws for a world outside the table.
    map.screens = kMapScreensPerWorld.at(static_cast<std::size_t>(world - 1));
    map.tiles.resize(static_cast<std::size_t>(kMapRows * map.width()));
    // A screen's rows lie one after the other in the image, 16 tiles each:
    // each row is copied whole (the read checked once for the screen).
    for (int screen = 0; screen < map.screens; ++screen) {
        const std::int64_t first = spotTileOffset(world, kFirstRow, screen, 0);
        const bool whole = image.contains(first, static_cast<std::int64_t>(kMapRows) * kScreenColumns);
        for (int row = kFirstRow; row < kFirstRow + kMapRows; ++row) {
            const std::int64_t from = spotTileOffset(world, row, screen, 0);
            const auto into = map.tiles.begin() + (row - kFirstRow) * map.width() + kScreenColumns * screen;
            // Without whole, the iterator copy could run past the image, so the other branch reads
            // tile by tile through byte().
            if (whole) {
                const auto at = image.data().begin() + from;
                std::copy(at, at + kScreenColumns, into);
            } else {
                for (int column = 0; column < kScreenColumns; ++column) {
                    *(into + column) = image.byte(from + column);  // refuses a read off the image
                }
            }
        }
    }
    // The start always stands on screen 0 at kStartColumn; its row is a per-world pixel byte
    // divided by kMapTilePixels, so every pixel row inside one tile gives the same map row.
    map.start = {0, image.byte(kStartRows + world - 1) / kMapTilePixels, kStartColumn};
    if (!onMap(map, map.start)) {
        throw GenerationError("the " + worldName(world) + " start row is off the map");
    }

    // The goal is the castle entry of the world level table; its lock owners
    // are known by their enemy pointers.
    const std::uint8_t castle = world == 8 ? kBowsersCastleTile : kCastleTile;
    const WorldTable table = worldTable(image, world);
    bool goalFound = false;
    for (int e = 0; e < table.count; ++e) {
        // Screen and column share one byte, as its high and low nibbles; the row is the high
        // nibble of the row/tileset byte.
        const MapSpot spot{image.highNibble(table.screenColumnAt(e)), image.highNibble(table.rowTilesetAt(e)),
                           image.lowNibble(table.screenColumnAt(e))};
        if (!onMap(map, spot)) {
            continue;
        }
        // Only the first on-map entry showing the castle tile becomes the goal; later entries are
        // still scanned for lock owners.
        if (!goalFound && map.tile(spot) == castle) {
            map.goal = spot;
            goalFound = true;
        }
        const std::uint16_t enemy = image.word(table.enemyPointerAt(e));
        // An entry whose enemy pointer matches several owners gets one lock per match, each
        // numbered by the high nibble of the matching fortress lock byte.
        for (std::size_t k = 0; k < kLockOwnerEnemyPointers.size(); ++k) {
            if (kLockOwnerEnemyPointers[k] == enemy) {
                map.levelLocks.push_back({spot, image.highNibble(levels::kFortressLocksWithShips[k].lockByte)});
            }
        }
    }
    if (!goalFound) {
        throw GenerationError("the " + worldName(world) + " level table names no castle on the map");
    }

    // Lock k of the world opens slot FortressFX_Wn[k - 1]; a lock number
    // above 4 is left out (the game would read the next world's slots).
    for (int lock = 1; lock <= kLockSlotsPerWorld; ++lock) {
        // Each world owns kLockSlotsPerWorld consecutive bytes, lock 1 first; a byte of
        // kLockSlotCount or more names no slot.
        const int slot = image.byte(kLockSlotsByWorld + kLockSlotsPerWorld * (world - 1) + lock - 1);
        if (slot >= kLockSlotCount) {
            continue;
        }
        // Slot places keep the screen in the low nibble and the column in the high nibble, the
        // other way round from the level table.
        const MapSpot at{image.lowNibble(kLockSlotPlaces + slot), image.byte(kLockSlotRows + slot) / kMapTilePixels,
                         image.highNibble(kLockSlotPlaces + slot)};
        if (onMap(map, at)) {
            // opensTo is the tile the slot shows once its lock is opened.
            map.lockSlots.push_back({lock, at, image.byte(kLockSlotTiles + slot)});
        }
    }

    // Each pipe table entry holds its two ends in the high and low nibbles of the same three
    // bytes; high picks which end. A pair is kept only when both ends fall on this map.
    const auto pipeEnd = [&image](int entry, bool high) {
        const auto nibble = [&](std::int64_t at) { return high ? image.highNibble(at) : image.lowNibble(at); };
        return MapSpot{nibble(kPipeTableScreens + entry), nibble(kPipeTableRows + entry),
                       nibble(kPipeTableColumns + entry)};
    };
    // A world may own several runs of entries; runs belonging to other worlds are skipped.
    for (const PipeEntries& entries : kPipeEntriesByWorld) {
        if (entries.world != world) {
            continue;
        }
        for (int entry = entries.first; entry < entries.first + entries.count; ++entry) {
            const MapSpot a = pipeEnd(entry, true);
            const MapSpot b = pipeEnd(entry, false);
            if (onMap(map, a) && onMap(map, b)) {
                map.pipes.emplace_back(a, b);
            }
        }
    }
    // Stored as (tower, sky): the low-nibble end comes first, and Search treats it as the foot the
    // climb starts from.
    if (world == kTowerWorld) {
        // Inferred from the tower rooms' listing, not run: the tower's last
        // room leads to the sky pipe, and the sky pipe's room back down.
        const MapSpot sky = pipeEnd(kTowerPipeEntry, true);
        const MapSpot tower = pipeEnd(kTowerPipeEntry, false);
        if (onMap(map, sky) && onMap(map, tower)) {
            map.tower = std::pair{tower, sky};
        }
    }

    // Map objects take kMapObjectSlotCount slots per world; Y and X are pixels turned into tiles,
    // while the screen is used as the plain byte.
    for (int slot = 0; slot < kMapObjectSlotCount; ++slot) {
        const std::int64_t i = static_cast<std::int64_t>(kMapObjectSlotCount) * (world - 1) + slot;
        const std::uint8_t kind = image.byte(kMapEnemyKinds + i);
        const MapSpot at{image.byte(kMapObjectScreen + i), image.byte(kMapObjectY + i) / kMapTilePixels,
                         image.byte(kMapObjectX + i) / kMapTilePixels};
        if (!onMap(map, at)) {
            continue;
        }
        // Only the first canoe on the map is kept.
        if (kind == kCanoeKind && !map.canoe) {
            map.canoe = at;
        } else if (std::find(kStandingLevelKinds.begin(), kStandingLevelKinds.end(), kind) !=
                   kStandingLevelKinds.end()) {
            map.standingLevels.push_back(at);
        }
    }
    // Bridge parity only matters in World 3.
    map.drawbridges = world == 3;
    // The Hammer opens lock tiles only when the bytes at kLockCall match kLockCallBytes exactly;
    // any other content leaves locks to their slots.
    map.hammerOpensLocks = image.bytes(kLockCall, static_cast<std::int64_t>(kLockCallBytes.size())) ==
                           std::vector<std::uint8_t>(kLockCallBytes.begin(), kLockCallBytes.end());
    return map;
}

namespace {

// Up, down, left, right: the order in which the Hammer looks round.
constexpr std::array<int, 4> kRowStep{-1, 1, 0, 0};
constexpr std::array<int, 4> kColumnStep{0, 0, -1, 1};
// Directions 2 and 3 (left, right) are across; 0 and 1 are up and down.
constexpr bool isAcross(int direction) { return direction >= 2; }

// More states than any world's map of the game comes near.
constexpr std::size_t kStateBudget = 400000;

// Linear scan of a fixed tile list.
template <std::size_t N>
bool holds(const std::array<std::uint8_t, N>& list, std::uint8_t tile) {
    return std::find(list.begin(), list.end(), tile) != list.end();
}

bool isWater(std::uint8_t tile) { return tile >= kFirstWaterTile && tile <= kLastWaterTile; }

// What a tile lets a step over it do: cross it left and right, up and
// down, or either only at one parity of World 3's bridges. One table for
// every tile, made when the program is built, so that indexing a map costs
// a look-up per tile.
constexpr std::uint8_t kPassAcross = 1, kPassUpDown = 2, kPassAcrossAtZero = 4, kPassUpDownAtOne = 8;
// Each drawbridge tile gets only its parity bit, never the plain bit. A tile in neither list stays
// 0 and blocks every step. passes() uses this table only for cells that are not gates, because
// their tile never changes.
constexpr std::array<std::uint8_t, 256> kPassClasses = [] {
    std::array<std::uint8_t, 256> classes{};
    for (const std::uint8_t t : kAcrossTiles) classes[t] |= t == kDrawbridgeAcross ? kPassAcrossAtZero : kPassAcross;
    for (const std::uint8_t t : kUpDownTiles) classes[t] |= t == kDrawbridgeUpDown ? kPassUpDownAtOne : kPassUpDown;
    return classes;
}();

// One search state. cleared holds a bit per panel number, and opened, hammered and hammeredUpDown
// hold a bit per gate number, so run() refuses maps with more than 64 of either. hammeredUpDown
// marks a gate broken from above or below, parity is the drawbridges' phase, hammers counts swings
// left, and climbed is 1 once the tower has been climbed.
struct State {
    std::uint64_t cleared = 0;  // panels (and standing levels) won
    std::uint64_t opened = 0;   // gates opened by a lock slot or a Hammer
    std::uint64_t hammered = 0;
    std::uint64_t hammeredUpDown = 0;
    std::int16_t cell = 0;  // where Mario stands after his last turn-ending visit
    std::uint8_t parity = 0;
    std::uint8_t hammers = 0;
    std::uint8_t climbed = 0;
    bool operator==(const State&) const = default;
};

// Folds every field into one value, so states that are equal under the defaulted operator== hash
// alike.
struct StateHash {
    std::size_t operator()(const State& s) const {
        std::uint64_t h = s.cleared * 0x9E3779B97F4A7C15ULL;
        h ^= (s.opened + 0x632BE59BD9B4E019ULL + (h << 6) + (h >> 2));
        h ^= (s.hammered * 31 + s.hammeredUpDown + (h << 6) + (h >> 2));
        h ^= static_cast<std::uint64_t>(s.cell) << 3 | s.parity | static_cast<std::uint64_t>(s.hammers) << 20 |
             static_cast<std::uint64_t>(s.climbed) << 28;
        return static_cast<std::size_t>(h * 0xBF58476D1CE4E5B9ULL);
    }
};

// The step that made a node; tell() replays each kind differently.
enum class Move : std::uint8_t { start, win, tower, hammer, extraVisit };

// parent indexes the nodes vector, with -1 for the first node; cost counts the levels won plus the
// tower climbs taken on the way here.
struct Node {
    State state;
    int parent = -1;
    Move move = Move::start;
    std::int16_t at = -1;  // the panel won, or where the Hammer was swung
    int cost = 0;
};

// The map indexed for the search.
class Search {
public:
    // Order matters. Every panel and gate is numbered before opens_ is sized and filled, and
    // addGate merges a lock slot standing on a rock or lock cell into that cell's gate, which then
    // counts as a slot. findLake runs before boards_ exists and uses neighbour(). seen_ is left
    // for run() to size.
    Search(const WorldMap& map, const RouteAids& aids) : map_(map), aids_(aids), width_(map.width()) {
        const int cells = kMapRows * width_;
        panelOf_.assign(static_cast<std::size_t>(cells), -1);
        gateOf_.assign(static_cast<std::size_t>(cells), -1);
        pipeTo_.assign(static_cast<std::size_t>(cells), -1);
        for (int c = 0; c < cells; ++c) {
            const std::uint8_t t = map.tiles[static_cast<std::size_t>(c)];
            if (isPanelTile(t)) {
                addPanel(c);
            }
            // Rocks are always gates; lock tiles become gates only when the Hammer can open locks.
            if (t == kRockAcross || t == kRockUpDown || (map.hammerOpensLocks && holds(kLockTiles, t))) {
                addGate(c);
            }
        }
        for (const MapSpot& spot : map.standingLevels) {
            addPanel(cellOf(spot));
        }
        for (const auto& slot : map.lockSlots) {
            const int g = addGate(cellOf(slot.at));
            // g names the slot's gate here, whether it is new or merged.
            slotTile_[static_cast<std::size_t>(g)] = slot.opensTo;
            isSlot_[static_cast<std::size_t>(g)] = true;
        }
        opens_.assign(panelCells_.size(), 0);
        // A level that owns lock L opens every slot of this world numbered L; a lock owner that
        // does not stand on a panel cell is skipped.
        for (const auto& level : map.levelLocks) {
            const int p = panelOf_[static_cast<std::size_t>(cellOf(level.at))];
            if (p < 0) {
                continue;
            }
            for (const auto& slot : map.lockSlots) {
                if (slot.lock == level.lock) {
                    opens_[static_cast<std::size_t>(p)] |= bit(gateOf_[static_cast<std::size_t>(cellOf(slot.at))]);
                }
            }
        }
        // Pipe ends link both ways; when two pairs share a cell, the later pair's link from that
        // cell wins.
        for (const auto& [a, b] : map.pipes) {
            pipeTo_[static_cast<std::size_t>(cellOf(a))] = static_cast<std::int16_t>(cellOf(b));
            pipeTo_[static_cast<std::size_t>(cellOf(b))] = static_cast<std::int16_t>(cellOf(a));
        }
        if (map.tower) {
            towerLow_ = cellOf(map.tower->first);
            towerHigh_ = cellOf(map.tower->second);
        }
        if (map.canoe) {
            findLake(cellOf(*map.canoe));
        }
        start_ = cellOf(map.start);
        goal_ = cellOf(map.goal);
        // What each tile lets a step do, and each cell's neighbours, once.
        passClass_.resize(static_cast<std::size_t>(cells));
        // Each cell gets four neighbours one step away (near_) and four two steps away (far_),
        // with -1 off the map. A walk goes from a cell over the middle cell to the landing beyond,
        // and columns run across screen edges. For example, in a row of width 32, cell 5's
        // right-hand entries are 6 and 7.
        near_.resize(static_cast<std::size_t>(cells) * 4);
        far_.resize(static_cast<std::size_t>(cells) * 4);
        boards_.assign(static_cast<std::size_t>(cells), false);
        for (int c = 0; c < cells; ++c) {
            passClass_[static_cast<std::size_t>(c)] = kPassClasses[map.tiles[static_cast<std::size_t>(c)]];
        }
        // Row by row, column by column: no division per cell (a search is
        // made for every world of every game a survey makes).
        for (int row = 0, c = 0; row < kMapRows; ++row) {
            for (int column = 0; column < width_; ++column, ++c) {
                for (std::size_t d = 0; d < 4; ++d) {
                    near_[4 * static_cast<std::size_t>(c) + d] = cellAt(row + kRowStep[d], column + kColumnStep[d]);
                    far_[4 * static_cast<std::size_t>(c) + d] =
                        cellAt(row + 2 * kRowStep[d], column + 2 * kColumnStep[d]);
                }
            }
        }
        // Only docks touching the canoe's own cell let the player board.
        for (const int dock : boardDocks_) {
            boards_[static_cast<std::size_t>(dock)] = true;
        }
    }

    WorldRoute run();

private:
    struct Flood {
        std::vector<int> frontier;                // cells of uncleared panels Mario can step onto
        std::vector<std::pair<int, int>> hammer;  // (cell, gate) where a Hammer breaks something
        bool tower = false;
        bool goal = false;
        int lowest = 0;  // the first cell of the reach, which names it
    };

    int cellOf(const MapSpot& s) const { return (s.row - kFirstRow) * width_ + kScreenColumns * s.screen + s.column; }
    // Inverse of cellOf: the column g across all screens splits into screen g / kScreenColumns and
    // column g % kScreenColumns.
    MapSpot spotOf(int c) const {
        const int g = c % width_;
        return {g / kScreenColumns, kFirstRow + c / width_, g % kScreenColumns};
    }
    // A missing panel or gate number (-1) gives an empty mask, so nothing is set or tested for it.
    static std::uint64_t bit(int i) { return i < 0 ? 0 : std::uint64_t{1} << i; }

    // A standing level on a panel tile keeps the panel's number rather than taking a second one.
    void addPanel(int c) {
        if (panelOf_[static_cast<std::size_t>(c)] < 0) {
            panelOf_[static_cast<std::size_t>(c)] = static_cast<std::int16_t>(panelCells_.size());
            panelCells_.push_back(c);
        }
    }
    // Returns the number already given when the cell is a gate. slotTile_ and isSlot_ grow with
    // gateCells_, so all three stay indexed alike.
    int addGate(int c) {
        if (gateOf_[static_cast<std::size_t>(c)] < 0) {
            gateOf_[static_cast<std::size_t>(c)] = static_cast<std::int16_t>(gateCells_.size());
            gateCells_.push_back(c);
            slotTile_.push_back(0);
            isSlot_.push_back(false);
        }
        return gateOf_[static_cast<std::size_t>(c)];
    }

    // The docks one tile from the canoe's lake, and those Mario can board
    // from where the canoe lies. The canoe is taken to carry Mario between
    // any two docks of its lake once he has reached it, since it stays by
    // the dock he leaves it at and takes him back the same way.
    void findLake(int canoe) {
        // Breadth-first over water from the canoe's cell, whatever tile that cell is. Docks are
        // recorded but not walked through, and any other tile ends the lake.
        std::vector<bool> seen(static_cast<std::size_t>(kMapRows * width_), false);
        std::vector<int> queue{canoe};
        seen[static_cast<std::size_t>(canoe)] = true;
        for (std::size_t i = 0; i < queue.size(); ++i) {
            const int c = queue[i];
            for (int d = 0; d < 4; ++d) {
                const int n = neighbour(c, d, 1);
                if (n < 0 || seen[static_cast<std::size_t>(n)]) {
                    continue;
                }
                seen[static_cast<std::size_t>(n)] = true;
                const std::uint8_t t = map_.tiles[static_cast<std::size_t>(n)];
                if (t == kDock) {
                    lakeDocks_.push_back(n);
                    if (c == canoe) {
                        boardDocks_.push_back(n);
                    }
                } else if (isWater(t)) {
                    queue.push_back(n);
                }
            }
        }
    }

    int cellAt(int row, int column) const {
        return row < 0 || row >= kMapRows || column < 0 || column >= width_ ? -1 : row * width_ + column;
    }

    // Same bounds as cellAt, but worked out from a cell number with a division per call; only
    // findLake uses it, before near_ and far_ are built.
    int neighbour(int c, int direction, int distance) const {
        const int row = c / width_ + kRowStep[static_cast<std::size_t>(direction)] * distance;
        const int column = c % width_ + kColumnStep[static_cast<std::size_t>(direction)] * distance;
        if (row < 0 || row >= kMapRows || column < 0 || column >= width_) {
            return -1;
        }
        return row * width_ + column;
    }

    // The tile a cell shows in a state. A closed gate or plain cell shows its map tile, and an
    // opened slot that was not hammered shows opensTo. A hammered gate becomes a path running the
    // way the swing went, up-down when swung from another row. An opened gate that is neither of
    // these shows a path along its rock's direction.
    std::uint8_t tileNow(const State& s, int c) const {
        const int g = gateOf_[static_cast<std::size_t>(c)];
        if (g >= 0 && (s.opened & bit(g)) != 0) {
            if ((s.hammered & bit(g)) != 0 || !isSlot_[static_cast<std::size_t>(g)]) {
                const std::uint8_t t = map_.tiles[static_cast<std::size_t>(c)];
                if ((s.hammered & bit(g)) == 0) {
                    return t == kRockUpDown ? kUpDownPath : kAcrossPath;
                }
                return (s.hammeredUpDown & bit(g)) != 0 ? kUpDownPath : kAcrossPath;
            }
            return slotTile_[static_cast<std::size_t>(g)];
        }
        return map_.tiles[static_cast<std::size_t>(c)];
    }

    // Plain cells answer from passClass_; gates need tileNow because opening changes their tile.
    // Across drawbridges pass only at parity 0, and up-down ones only at parity 1.
    bool passes(const State& s, int middle, int direction) const {
        if (gateOf_[static_cast<std::size_t>(middle)] < 0) {
            const std::uint8_t k = passClass_[static_cast<std::size_t>(middle)];
            if (isAcross(direction)) {
                return (k & kPassAcross) != 0 || ((k & kPassAcrossAtZero) != 0 && s.parity == 0);
            }
            return (k & kPassUpDown) != 0 || ((k & kPassUpDownAtOne) != 0 && s.parity == 1);
        }
        const std::uint8_t t = tileNow(s, middle);
        if (isAcross(direction)) {
            return holds(kAcrossTiles, t) && (t != kDrawbridgeAcross || s.parity == 0);
        }
        return holds(kUpDownTiles, t) && (t != kDrawbridgeUpDown || s.parity == 1);
    }

    // A cell with no panel number is never uncleared.
    bool uncleared(const State& s, int c) const {
        const int p = panelOf_[static_cast<std::size_t>(c)];
        return p >= 0 && (s.cleared & bit(p)) == 0;
    }

    // Judged on the original map tile, so a slot gate on any other tile can only be opened by its
    // lock.
    bool breakable(const State& s, int c) const {
        const int g = gateOf_[static_cast<std::size_t>(c)];
        if (g < 0 || (s.opened & bit(g)) != 0) {
            return false;
        }
        const std::uint8_t t = map_.tiles[static_cast<std::size_t>(c)];
        return t == kRockAcross || t == kRockUpDown || (map_.hammerOpensLocks && holds(kLockTiles, t));
    }

    // Where Mario can walk from the state's cell without ending a turn;
    // `from` (when given) keeps the cell each was first reached from.
    Flood flood(const State& s, std::vector<int>* from = nullptr) {
        // seen_ must already be sized by run(); bumping stamp_ marks every cell unseen without
        // clearing it. Cells of uncleared panels join the frontier but are never expanded, so a
        // walk never passes through a level it has not won.
        Flood f;
        ++stamp_;
        queue_.clear();
        const auto visit = [&](int c, int by) {
            if (seen_[static_cast<std::size_t>(c)] == stamp_) {
                return;
            }
            seen_[static_cast<std::size_t>(c)] = stamp_;
            if (from) {
                (*from)[static_cast<std::size_t>(c)] = by;
            }
            if (uncleared(s, c)) {
                f.frontier.push_back(c);  // a dead end: won from here, never walked through
            } else {
                queue_.push_back(c);
                f.lowest = std::min(f.lowest, c);
            }
        };
        // lowest starts at the standing cell and falls to the smallest cell expanded, so every
        // state in one reach gets the same name.
        f.lowest = s.cell;
        visit(s.cell, -1);
        for (std::size_t i = 0; i < queue_.size(); ++i) {
            const int c = queue_[i];
            f.goal = f.goal || c == goal_;
            // Pipes, the tower, the canoe and two-step walks all extend the reach without ending a
            // turn. Going down the tower is always free; going up is free only once climbed is
            // set, and until then the climb is offered to run() as a turn.
            if (pipeTo_[static_cast<std::size_t>(c)] >= 0) {
                visit(pipeTo_[static_cast<std::size_t>(c)], c);
            }
            if (c == towerLow_ && towerHigh_ >= 0) {
                if (s.climbed != 0) {
                    visit(towerHigh_, c);
                } else {
                    f.tower = true;
                }
            }
            if (c == towerHigh_ && towerLow_ >= 0) {
                visit(towerLow_, c);
            }
            // From a boarding dock the canoe reaches every dock of its lake.
            if (boards_[static_cast<std::size_t>(c)]) {
                for (const int dock : lakeDocks_) {
                    visit(dock, c);
                }
            }
            bool hammerFound = false;
            for (int d = 0; d < 4; ++d) {
                const int middle = near_[static_cast<std::size_t>(4 * c + d)];
                const int landing = far_[static_cast<std::size_t>(4 * c + d)];
                if (middle < 0) {
                    continue;
                }
                // A step that passes is always walked; only a blocked middle, or one with no
                // landing cell, can take the Hammer.
                if (landing >= 0 && passes(s, middle, d)) {
                    visit(landing, c);
                } else if (!hammerFound && s.hammers > 0 && breakable(s, middle)) {
                    hammerFound = true;  // one swing breaks the first in the Hammer's order
                    f.hammer.emplace_back(c, middle);
                }
            }
        }
        return f;
    }

    // Rebuilds the walk from s.cell to target from the flood's first-reached links. A target
    // outside the reach has no link, so the result is that one cell alone.
    std::vector<int> path(const State& s, int target) {
        std::vector<int> from(static_cast<std::size_t>(kMapRows * width_), -1);
        flood(s, &from);
        std::vector<int> cells;
        for (int c = target; c >= 0; c = from[static_cast<std::size_t>(c)]) {
            cells.push_back(c);
            if (c == s.cell) {
                break;
            }
        }
        std::reverse(cells.begin(), cells.end());
        return cells;
    }

    WorldRoute tell(const std::vector<Node>& nodes, int last);

    const WorldMap& map_;
    RouteAids aids_;
    int width_;
    std::vector<std::int16_t> panelOf_, gateOf_, pipeTo_;
    std::vector<int> panelCells_, gateCells_;
    std::vector<std::uint8_t> slotTile_;
    std::vector<bool> isSlot_;
    std::vector<std::uint64_t> opens_;
    std::vector<int> lakeDocks_, boardDocks_;
    std::vector<std::uint8_t> passClass_;
    std::vector<int> near_, far_;
    std::vector<bool> boards_;
    int towerLow_ = -1, towerHigh_ = -1;
    int start_ = 0, goal_ = 0;
    std::vector<int> seen_;
    int stamp_ = 0;
    std::vector<int> queue_;
};

WorldRoute Search::run() {
    WorldRoute none;
    // Panels and gates are bits of 64-bit masks, so larger maps are refused with a reason instead
    // of being searched.
    if (panelCells_.size() > 64 || gateCells_.size() > 64) {
        none.why = "its map has more panels or gates than the search follows";
        return none;
    }
    // seen_ is sized here, so flood() and path() only work once run() has started.
    seen_.assign(static_cast<std::size_t>(kMapRows * width_), 0);
    std::vector<Node> nodes;
    std::unordered_map<State, int, StateHash> best;
    std::unordered_set<State, StateHash> expanded;
    nodes.reserve(256);
    best.reserve(256);
    expanded.reserve(128);
    std::deque<int> open;
    State first;
    first.cell = static_cast<std::int16_t>(start_);
    // Clamped to 0..255 so the count fits the state's byte.
    first.hammers = static_cast<std::uint8_t>(std::clamp(aids_.hammers, 0, 255));
    nodes.push_back({first, -1, Move::start, -1, 0});
    best.emplace(first, 0);
    open.push_back(0);
    // A 0-1 breadth-first search: a won level costs one, a swing of the
    // Hammer or a visit spent on the bridges nothing.
    std::vector<bool> done;
    // Free moves go to the front of the deque and turns to the back, so nodes leave in order of
    // cost. The first reach found to hold the goal therefore took the fewest wins and climbs.
    while (!open.empty()) {
        const int i = open.front();
        open.pop_front();
        if (static_cast<std::size_t>(i) < done.size() && done[static_cast<std::size_t>(i)]) {
            continue;
        }
        done.resize(std::max(done.size(), nodes.size()), false);
        done[static_cast<std::size_t>(i)] = true;
        const State s = nodes[static_cast<std::size_t>(i)].state;
        const int cost = nodes[static_cast<std::size_t>(i)].cost;
        // best points at the cheapest node for a state, so an older, dearer node for the same
        // state is dropped here.
        if (best.at(s) != i) {
            continue;  // reached again more cheaply since
        }
        const Flood f = flood(s);
        if (f.goal) {
            return tell(nodes, i);
        }
        // Mario walks freely within his reach, so two states that differ
        // only in where he stands in the same reach lead to the same games.
        State reach = s;
        reach.cell = static_cast<std::int16_t>(f.lowest);
        if (!expanded.insert(reach).second) {
            continue;
        }
        // go keeps a new node only when it is cheaper than the best known node for its state, and
        // then makes it that state's best.
        const auto go = [&](const State& next, Move move, int at, int step) {
            const auto found = best.find(next);
            if (found != best.end() && nodes[static_cast<std::size_t>(found->second)].cost <= cost + step) {
                return;
            }
            nodes.push_back({next, i, move, static_cast<std::int16_t>(at), cost + step});
            const int n = static_cast<int>(nodes.size()) - 1;
            best[next] = n;
            step == 0 ? open.push_front(n) : open.push_back(n);
        };
        // Counts every node made, superseded ones included, not distinct states.
        if (nodes.size() > kStateBudget) {
            none.why = "its search outgrew " + std::to_string(kStateBudget) + " states";
            return none;
        }
        // In World 3 each turn-ending move flips the bridges; elsewhere parity stays 0.
        const std::uint8_t flip = map_.drawbridges ? 1 : 0;
        // Winning a panel clears it, opens the gates of its lock's slots, and leaves the player
        // standing on it.
        for (const int c : f.frontier) {
            State next = s;
            const int p = panelOf_[static_cast<std::size_t>(c)];
            next.cleared |= bit(p);
            next.opened |= opens_[static_cast<std::size_t>(p)];
            next.cell = static_cast<std::int16_t>(c);
            next.parity ^= flip;
            go(next, Move::win, c, 1);
        }
        // Climbing counts as a turn and lands the player at the tower's top with climbed set;
        // after that flood() crosses the tower freely.
        if (f.tower) {
            State next = s;
            next.climbed = 1;
            next.cell = static_cast<std::int16_t>(towerHigh_);
            next.parity ^= flip;
            go(next, Move::tower, towerLow_, 1);
        }
        for (const auto& [c, middle] : f.hammer) {
            State next = s;
            const int g = gateOf_[static_cast<std::size_t>(middle)];
            next.opened |= bit(g);
            next.hammered |= bit(g);
            // A gate in a different row from the swinging cell was hit from above or below, so
            // tileNow makes it an up-down path.
            if (middle / width_ != c / width_) {
                next.hammeredUpDown |= bit(g);
            }
            --next.hammers;
            go(next, Move::hammer, c, 0);
        }
        // With extra visits allowed, entering a level and losing it flips World 3's bridges at no
        // cost. It needs some level in reach to enter, and it leaves the player where they stood.
        if (aids_.extraVisits && flip != 0 && !f.frontier.empty()) {
            State next = s;
            next.parity ^= 1;
            go(next, Move::extraVisit, s.cell, 0);
        }
    }
    none.why = "no way leads from the Start to the " + std::string(map_.world == 8 ? "Bowser's Castle" : "castle");
    return none;
}

// Replays the node chain from the start: each move walks from the current cell to where the move
// happens through path(), and the final state walks on to the goal. Consecutive repeated cells are
// merged, so the joint between two walks appears once.
WorldRoute Search::tell(const std::vector<Node>& nodes, int last) {
    WorldRoute route;
    route.finishable = true;
    std::vector<int> chain;
    for (int i = last; i >= 0; i = nodes[static_cast<std::size_t>(i)].parent) {
        chain.push_back(i);
    }
    std::reverse(chain.begin(), chain.end());
    std::vector<int> walked;
    int current = start_;
    const auto walk = [&](const State& s, int target) {
        State here = s;
        here.cell = static_cast<std::int16_t>(current);
        for (const int c : path(here, target)) {
            if (walked.empty() || walked.back() != c) {
                walked.push_back(c);
            }
        }
        current = target;
    };
    for (std::size_t k = 1; k < chain.size(); ++k) {
        const Node& before = nodes[static_cast<std::size_t>(chain[k - 1])];
        const Node& node = nodes[static_cast<std::size_t>(chain[k])];
        switch (node.move) {
            case Move::win:
                walk(before.state, node.at);
                route.cleared.push_back(spotOf(node.at));
                ++route.panels;
                break;
            // The climb counts as a won panel at the tower's foot, then the route jumps straight
            // to the top.
            case Move::tower:
                walk(before.state, node.at);
                route.cleared.push_back(spotOf(node.at));
                ++route.panels;
                walked.push_back(towerHigh_);
                current = towerHigh_;
                break;
            case Move::hammer:
                walk(before.state, node.at);
                ++route.hammersUsed;
                break;
            case Move::extraVisit:
                ++route.extraVisits;
                current = before.state.cell;  // a lost level sends Mario back to his last won spot
                break;
            case Move::start: break;
        }
    }
    walk(nodes[static_cast<std::size_t>(last)].state, goal_);
    for (const int c : walked) {
        route.walked.push_back(spotOf(c));
    }
    return route;
}

}  // namespace

// search holds a reference to map, which must outlive run(); here both live only for this call.
WorldRoute findRoute(const WorldMap& map, const RouteAids& aids) {
    Search search(map, aids);
    return search.run();
}

// A world whose map cannot be read counts as unfinishable instead of ending the scan.
std::array<bool, 8> finishableWorlds(const RomImage& image) {
    std::array<bool, 8> finishable{};
    for (int world = 1; world <= 8; ++world) {
        try {
            finishable[static_cast<std::size_t>(world - 1)] =
                findRoute(readWorldMap(image, world), kEveryPlayersAids).finishable;
        } catch (const GenerationError&) {
            finishable[static_cast<std::size_t>(world - 1)] = false;
        }
    }
    return finishable;
}

// Every world's route is filled in, checked or not. Only the first world in order that is both
// checked and unfinishable sets the refusal, with the search's or the read's reason.
RouteCheck checkWorldRoutes(const RomImage& output, const std::array<bool, 8>& check) {
    RouteCheck result;
    for (int world = 1; world <= 8; ++world) {
        WorldRoute& route = result.routes[static_cast<std::size_t>(world - 1)];
        try {
            route = findRoute(readWorldMap(output, world), kEveryPlayersAids);
        } catch (const GenerationError& e) {
            route = WorldRoute{};
            route.why = e.what();
        }
        if (!route.finishable && check[static_cast<std::size_t>(world - 1)] && !result.refusal) {
            result.refusal =
                "The game was not written, because " + worldName(world) + " cannot be finished: " + route.why + ".";
        }
    }
    return result;
}

}  // namespace brimvale::overworld
