/*
 * Finds every Hammer Bros battle entry in the eight world tables by where its enemy data lies. It
 * gathers the distinct setups those battles use and gives each battle one of them at random. All
 * entries are found before any is rewritten, so only setups the image already held are offered.
 * The std::set drops duplicates and fixes their order, so the outcome depends only on the seed and
 * the image. Each rewrite keeps the entry's row nibble and replaces its tileset nibble and both
 * pointers.
 */
#include "steps/levels/hammer_spots.h"

#include <algorithm>
#include <set>
#include <tuple>
#include <vector>

#include "core/random_source.h"
#include "core/world_tables.h"

namespace brimvale::levels {

namespace {

// Tileset number, enemy pointer, layout pointer; ordered by all three.
using BattleSetup = std::tuple<int, std::uint16_t, std::uint16_t>;

// A battle found by the first pass, kept with its world's table so the second pass can write to it
// without looking the table up again.
struct BattleEntry {
    WorldTable table;
    int world;
    int index;
};

BattleSetup setupOf(const RomImage& image, const WorldTable& table, int i) {
    return {image.lowNibble(table.rowTilesetAt(i)), image.word(table.enemyPointerAt(i)),
            image.word(table.layoutPointerAt(i))};
}

bool isBattleEntry(const BattleSetup& setup) {
    const auto& [tileset, enemy, layout] = setup;
    // The exclusion needs both tileset and layout to match; a tileset 3 entry with any other
    // layout is judged by its enemy data like the rest.
    if (tileset == kNotABattleTileset && layout == kNotABattleLayout) {
        return false;
    }
    // An enemy pointer of 0xC72B gives data at 0xC73B, which is on the list, so that entry counts
    // as a battle.
    const std::int64_t data = enemy + kEnemyDataShift;
    return std::find(kHammerBattleEnemyData.begin(), kHammerBattleEnemyData.end(), data) !=
           kHammerBattleEnemyData.end();
}

}  // namespace

HammerSpotDecisions randomizeHammerSpots(RomImage& image, std::int64_t seed) {
    RandomSource random(seed);

    std::vector<BattleEntry> battles;
    std::set<BattleSetup> setups;
    for (int world = 1; world <= 8; ++world) {
        const WorldTable table = worldTable(image, world);
        for (int i = 0; i < table.count; ++i) {
            const BattleSetup setup = setupOf(image, table, i);
            if (isBattleEntry(setup)) {
                battles.push_back({table, world, i});
                setups.insert(setup);
            }
        }
    }
    // offered is empty only when no battle was found, and then the loop below never runs, so below
    // is never asked for a draw from zero setups.
    const std::vector<BattleSetup> offered(setups.begin(), setups.end());
    HammerSpotDecisions decisions;
    decisions.battles.reserve(battles.size());

    for (const BattleEntry& battle : battles) {
        const auto r = static_cast<std::size_t>(random.below(offered.size()));
        const auto& [tileset, enemy, layout] = offered[r];
        const std::int64_t rowTileset = battle.table.rowTilesetAt(battle.index);
        const int row = image.highNibble(rowTileset);
        // A row/tileset byte of 0x6A given tileset 3 becomes 0x63.
        image.setByte(rowTileset, static_cast<std::uint8_t>((row << 4) | tileset));
        image.setWord(battle.table.enemyPointerAt(battle.index), enemy);
        image.setWord(battle.table.layoutPointerAt(battle.index), layout);
        decisions.battles.push_back({{battle.world, battle.index}, tileset, enemy, layout});
    }
    return decisions;
}

}  // namespace brimvale::levels
