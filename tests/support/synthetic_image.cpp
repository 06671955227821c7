/*
 * Builds a seeded, game-shaped image. The constructor fills the whole buffer with draws from the
 * seeded RandomSource, puts the fixed 16-byte header at the start, then picks distinct random map
 * spots for each world's entries. buildSyntheticImage then paints every map layout with the plain
 * tile, lets shapeLevelEntries reshape the planned entries, lays them out with writeWorldTables,
 * and runs the other subsystem writers. Every byte comes from the one random source, so the image
 * depends on both the seed and this exact call order: reordering the steps shifts every later
 * draw.
 */
#include "support/synthetic_image.h"

#include <algorithm>

#include "core/world_tables.h"

namespace brimvale::test_support {

namespace {

constexpr std::array<std::uint8_t, 16> kHeader{'N', 'E', 'S', 0x1A, 0x10, 0x10, 0x40, 0x00, 0, 0, 0, 0, 0, 0, 0, 0};

// Distinct spots for a world's entries, drawn over its map screens.
void planWorld(SyntheticGame& game, int world, int count) {
    const int screens = kMapScreens[static_cast<std::size_t>(world - 1)];
    // Each screen holds 9 rows of 16 columns, 144 spots, so a two-screen world numbers its spots 0
    // to 287.
    std::vector<int> spots(static_cast<std::size_t>(screens * 9 * 16));
    for (std::size_t i = 0; i < spots.size(); ++i) {
        spots[i] = static_cast<int>(i);
    }
    // After the shuffle, the first `count` spots are distinct. This relies on count not exceeding
    // the number of spots.
    game.random.forwardShuffle(spots, 0, spots.size());
    auto& entries = game.worlds[static_cast<std::size_t>(world - 1)];
    entries.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int spot = spots[static_cast<std::size_t>(i)];
        SyntheticEntry& e = entries[static_cast<std::size_t>(i)];
        // Spot 170 gives screen 1, then 26 / 16 = 1 for row 3, and column 10. Rows always fall
        // between 2 and 10.
        e.screen = spot / 144;
        e.row = 2 + (spot % 144) / 16;
        e.column = spot % 16;
        // Tilesets 1 to 14, so a tileset fits the low nibble that writeWorldTables packs it into.
        e.tileset = 1 + game.nextBelow(14);
        e.enemyPointer = static_cast<std::uint16_t>(0xC000 + game.nextBelow(0x2000));
        e.layoutPointer = static_cast<std::uint16_t>(0xA000 + game.nextBelow(0x2000));
    }
}

}  // namespace

SyntheticGame::SyntheticGame(std::uint32_t seed)
    : fixtureSeed(seed), random(static_cast<std::int64_t>(seed)), image(kSyntheticImageSize) {
    // The random fill comes first, so any byte that no later writer sets still varies with the
    // seed.
    for (auto& b : image) {
        b = nextByte();
    }
    // The header is copied after the fill so that the fill cannot overwrite it.
    std::copy(kHeader.begin(), kHeader.end(), image.begin());
    for (int world = 1; world <= 8; ++world) {
        const int count = world == 8 ? kWorld8EntryCount : kWorldEntryCounts[static_cast<std::size_t>(world - 1)];
        planWorld(*this, world, count);
    }
}

void SyntheticGame::writeWorldTables() {
    for (int world = 1; world <= 8; ++world) {
        const auto& entries = worlds[static_cast<std::size_t>(world - 1)];
        const int n = static_cast<int>(entries.size());
        const std::int64_t base = kWorldTableBases[static_cast<std::size_t>(world - 1)];
        // The entry count of each world goes three bytes past its table base.
        image[static_cast<std::size_t>(base + 3)] = static_cast<std::uint8_t>(n);
        const WorldTable table{world, base, n};
        for (int i = 0; i < n; ++i) {
            const SyntheticEntry& e = entries[static_cast<std::size_t>(i)];
            auto at = [&](std::int64_t offset) -> std::uint8_t& { return image[static_cast<std::size_t>(offset)]; };
            // Packs the row into the high nibble and the tileset into the low nibble: row 3 with
            // tileset 5 gives 0x35.
            at(table.rowTilesetAt(i)) = static_cast<std::uint8_t>((e.row << 4) | e.tileset);
            at(table.screenColumnAt(i)) = static_cast<std::uint8_t>((e.screen << 4) | e.column);
            // Pointers are stored low byte first: 0xC72B becomes 0x2B, then 0xC7.
            at(table.enemyPointerAt(i)) = static_cast<std::uint8_t>(e.enemyPointer & 0xFF);
            at(table.enemyPointerAt(i) + 1) = static_cast<std::uint8_t>(e.enemyPointer >> 8);
            at(table.layoutPointerAt(i)) = static_cast<std::uint8_t>(e.layoutPointer & 0xFF);
            at(table.layoutPointerAt(i) + 1) = static_cast<std::uint8_t>(e.layoutPointer >> 8);
            // The spot tile also lands in the map layout. This is why buildSyntheticImage fills
            // the layouts with the plain tile before calling this method.
            at(spotTileOffset(world, e.row, e.screen, e.column)) = e.spotTile;
        }
    }
}

std::vector<std::uint8_t> buildSyntheticImage(std::uint32_t fixtureSeed) {
    SyntheticGame game(fixtureSeed);
    // Every map tile that is not a spot is plain path.
    for (int world = 1; world <= 8; ++world) {
        const auto base = static_cast<std::size_t>(kMapLayoutBases[static_cast<std::size_t>(world - 1)]);
        const auto length = static_cast<std::size_t>(kMapScreens[static_cast<std::size_t>(world - 1)] * 144);
        // This runs before writeWorldTables; if it ran afterwards, it would erase the spot tiles.
        std::fill_n(game.image.begin() + static_cast<std::ptrdiff_t>(base), length, kPlainMapTile);
    }
    // Must run before writeWorldTables, because it changes the planned entries that get laid out.
    shapeLevelEntries(game);
    game.writeWorldTables();
    addLevelData(game);
    addOverworldData(game);
    addItemData(game);
    addEnemyData(game);
    addTextData(game);
    return std::move(game.image);
}

}  // namespace brimvale::test_support
