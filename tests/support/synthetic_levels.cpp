#include <algorithm>
#include <set>
#include <utility>

#include "core/world_tables.h"
#include "steps/levels/airship_spots.h"
#include "steps/levels/autoscroll_patches.h"
#include "steps/levels/bonus_worlds.h"
#include "steps/levels/hammer_spots.h"
#include "steps/levels/level_shuffle.h"
#include "support/synthetic_image.h"

namespace brimvale::test_support {

using namespace brimvale::levels;

namespace {

// How many spots of each kind the synthetic worlds get, worlds 1 to 8. The
// fortresses add up to the game's fourteen; the panels cover every level that
// must pair with a bonus area (3-5, 3-9, 5-2, 5-5, 6-3, 6-9, 6-10, 7-8, 8-1).
constexpr std::array<int, 8> kFortressCount{1, 1, 2, 2, 2, 3, 2, 1};
constexpr std::array<int, 8> kPanelCount{6, 5, 9, 6, 9, 10, 9, 7};
constexpr std::array<int, 8> kToadHouseCount{2, 2, 2, 2, 2, 2, 2, 1};
constexpr std::array<int, 8> kHammerBattleCount{2, 2, 2, 2, 2, 2, 2, 2};
// The other regular-stage tiles, one each: (world, tile).
constexpr std::array<std::pair<int, std::uint8_t>, 3> kOtherStageTiles{{{2, 0x68}, {4, 0x69}, {6, 0xE6}}};

// Battle setups the Hammer Bros entries choose from: two share tileset and
// layout and differ by enemies only.
struct Setup {
    int tileset;
    std::uint16_t enemy;
    std::uint16_t layout;
};
// clang-format off
constexpr std::array<Setup, 6> kBattleSetups{{
    {1, 0xC72B, 0xA1B0}, {4, 0xD142, 0xA2C0}, {4, 0xD14D, 0xA2C0},
    {11, 0xC640, 0xA3D0}, {14, 0xD0EA, 0xA4E0}, {6, 0xC72B, 0xA5F0},
}};
// clang-format on
// The entry that looks like a battle but is not one, in World 5.
constexpr int kNotABattleWorld = 5;
constexpr Setup kNotABattle{kNotABattleTileset, 0xD142, kNotABattleLayout};

int spotOf(const SyntheticEntry& e) { return e.screen * 144 + (e.row - 2) * 16 + e.column; }

// The airship patch sets the castle entry's row, so the castle stands on that
// row from the start: it trades spots with an entry already on the row, or
// moves to a free spot on it. The spots stay distinct.
void putOnRow(std::vector<SyntheticEntry>& entries, std::size_t castle, int row, int screens) {
    if (entries[castle].row == row) {
        return;
    }
    for (std::size_t k = 0; k < entries.size(); ++k) {
        if (entries[k].row == row) {
            std::swap(entries[k].row, entries[castle].row);
            std::swap(entries[k].screen, entries[castle].screen);
            std::swap(entries[k].column, entries[castle].column);
            return;
        }
    }
    std::set<int> used;
    for (const auto& e : entries) {
        used.insert(spotOf(e));
    }
    for (int screen = 0; screen < screens; ++screen) {
        for (int column = 0; column < 16; ++column) {
            if (used.count(screen * 144 + (row - 2) * 16 + column) == 0) {
                entries[castle].row = row;
                entries[castle].screen = screen;
                entries[castle].column = column;
                return;
            }
        }
    }
}

bool isBattleEnemy(std::uint16_t enemy) {
    return std::find(kHammerBattleEnemyData.begin(), kHammerBattleEnemyData.end(), enemy + kEnemyDataShift) !=
           kHammerBattleEnemyData.end();
}

}  // namespace

// Gives the planned entries the spot tiles, tilesets and pointers of the
// game's kinds of spot, so that every rule of the level shuffle can come up:
// castles with their airships on the airship patch's rows, fourteen
// fortresses (World 8's between its ships), numbered panels, the other stage
// tiles, Toad houses, Hammer Bros battles with several setups and the one
// look-alike, and World 8's entries 5, 7, 10 and 36 on plain tiles.
void shapeLevelEntries(SyntheticGame& game) {
    std::vector<std::pair<int, std::size_t>> fortresses;  // (world, entry)
    for (int world = 1; world <= 8; ++world) {
        const auto w = static_cast<std::size_t>(world - 1);
        auto& entries = game.worlds[w];
        std::vector<bool> taken(entries.size(), false);

        if (world <= 7) {
            const ShipEntryPatch& ship = kShipEntryPatches[w];
            const AirshipPointers& airship = kAirships[w];
            const auto c = static_cast<std::size_t>(ship.entry);
            putOnRow(entries, c, ship.rowTileset >> 4, kMapScreens[w]);
            entries[c].spotTile = kCastleTiles[0];
            entries[c].tileset = ship.rowTileset & 0x0F;
            entries[c].enemyPointer = static_cast<std::uint16_t>(airship.enemyLow | (airship.enemyHigh << 8));
            entries[c].layoutPointer = static_cast<std::uint16_t>(airship.layoutLow | (airship.layoutHigh << 8));
            taken[c] = true;
        } else {
            for (const int e : kWorld8ForcedStages) taken[static_cast<std::size_t>(e)] = true;
            for (const int e : kWorld8Ships) taken[static_cast<std::size_t>(e)] = true;
        }

        std::vector<std::size_t> free;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (!taken[i]) free.push_back(i);
        }
        game.random.forwardShuffle(free, 0, free.size());
        std::size_t next = 0;
        auto take = [&]() { return free[next++]; };

        for (int f = 0; f < kFortressCount[w]; ++f) {
            std::size_t at = take();
            if (world == 8) {
                // World 8's fortress stands between its second and third ship.
                const auto between = std::find_if(free.begin() + static_cast<std::ptrdiff_t>(next - 1), free.end(),
                                                  [](std::size_t i) { return i > 10 && i < 36; });
                if (between != free.end()) {
                    std::iter_swap(free.begin() + static_cast<std::ptrdiff_t>(next - 1), between);
                    at = free[next - 1];
                }
            }
            // A world's later fortresses stand on the other fortress tile, so
            // that one fortress per world is its "101".
            entries[at].spotTile = static_cast<std::uint8_t>(f == 0 ? kFortressTiles[0] : kFortressTiles[1]);
            fortresses.emplace_back(world, at);
        }
        for (int p = 0; p < kPanelCount[w]; ++p) {
            entries[take()].spotTile = static_cast<std::uint8_t>(0x03 + p);
        }
        for (const auto& [tileWorld, tile] : kOtherStageTiles) {
            if (tileWorld == world) entries[take()].spotTile = tile;
        }
        for (int t = 0; t < kToadHouseCount[w]; ++t) {
            entries[take()].spotTile = static_cast<std::uint8_t>(kToadHouseTiles[static_cast<std::size_t>(t % 2)]);
        }
        std::set<std::size_t> battles;
        for (int h = 0; h < kHammerBattleCount[w]; ++h) {
            const std::size_t at = take();
            const Setup& setup =
                kBattleSetups[static_cast<std::size_t>(game.nextBelow(static_cast<int>(kBattleSetups.size())))];
            entries[at].tileset = setup.tileset;
            entries[at].enemyPointer = setup.enemy;
            entries[at].layoutPointer = setup.layout;
            battles.insert(at);
        }
        if (world == kNotABattleWorld) {
            const std::size_t at = take();
            entries[at].tileset = kNotABattle.tileset;
            entries[at].enemyPointer = kNotABattle.enemy;
            entries[at].layoutPointer = kNotABattle.layout;
            battles.insert(at);
        }
        // No other entry may look like a battle by chance.
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (battles.count(i) == 0 && isBattleEnemy(entries[i].enemyPointer)) {
                ++entries[i].enemyPointer;
            }
        }
    }

    // Each fortress's enemy data holds its lock byte, two bytes in; the ships'
    // rows of the lock table are World 8's entries 7, 10 and 36.
    std::vector<std::pair<int, std::size_t>> withShips = fortresses;
    for (const int e : kWorld8Ships) withShips.emplace_back(8, static_cast<std::size_t>(e));
    std::sort(withShips.begin(), withShips.end());
    for (std::size_t k = 0; k < withShips.size() && k < kFortressLocksWithShips.size(); ++k) {
        const auto& [world, entry] = withShips[k];
        game.worlds[static_cast<std::size_t>(world - 1)][entry].enemyPointer =
            static_cast<std::uint16_t>(kFortressLocksWithShips[k].lockByte - kEnemyDataShift - 2);
    }
}

// The lock bytes of every fortress (high nibble: the lock it opens), the
// game's own bonus-area tables and airship tables.
void addLevelData(SyntheticGame& game) {
    auto at = [&game](std::int64_t offset) -> std::uint8_t& { return game.image[static_cast<std::size_t>(offset)]; };
    for (const FortressLock& lock : kFortressLocksWithShips) {
        at(lock.lockByte) = static_cast<std::uint8_t>((lock.lockNumber << 4) | (game.nextByte() & 0x0F));
    }
    for (std::size_t w = 0; w < kStartingBonusLayouts.size(); ++w) {
        const auto word = static_cast<std::int64_t>(2 * w);
        at(kBonusLayoutTable + word) = kStartingBonusLayouts[w].first;
        at(kBonusLayoutTable + word + 1) = kStartingBonusLayouts[w].second;
        at(kBonusEnemyTable + word) = kStartingBonusEnemies[w].first;
        at(kBonusEnemyTable + word + 1) = kStartingBonusEnemies[w].second;
    }
    for (std::size_t w = 0; w < kAirships.size(); ++w) {
        const auto word = static_cast<std::int64_t>(2 * w);
        at(kAirshipLayoutTable + word) = kAirships[w].layoutLow;
        at(kAirshipLayoutTable + word + 1) = kAirships[w].layoutHigh;
        at(kAirshipEnemyTable + word) = kAirships[w].enemyLow;
        at(kAirshipEnemyTable + word + 1) = kAirships[w].enemyHigh;
    }
}

}  // namespace brimvale::test_support
