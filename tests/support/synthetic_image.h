#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/random_source.h"

namespace brimvale::test_support {

// A game-shaped image that the project builds itself: an iNES header, the
// world level tables and map layouts with the game's entry counts, and every
// table and list the steps read, with contents that vary with a fixture seed
// so that tests can run over several images. It is never a real game.
inline constexpr std::size_t kSyntheticImageSize = 393232;
inline constexpr std::array<int, 8> kMapScreens{1, 2, 3, 2, 2, 3, 2, 4};
inline constexpr std::uint8_t kPlainMapTile = 0x45;  // a path tile no level set names

struct SyntheticEntry {
    int row = 2;     // 2 to 10
    int screen = 0;  // below the world's screen count
    int column = 0;  // 0 to 15
    int tileset = 1;
    std::uint8_t spotTile = kPlainMapTile;
    std::uint16_t enemyPointer = 0;
    std::uint16_t layoutPointer = 0;
};

struct SyntheticGame {
    explicit SyntheticGame(std::uint32_t fixtureSeed);

    std::uint8_t nextByte() { return static_cast<std::uint8_t>(random.draw()); }
    int nextBelow(int n) { return static_cast<int>(random.below(static_cast<std::uint64_t>(n))); }

    // Lays the entries of every world into its level table and its spot tiles
    // into its map layout.
    void writeWorldTables();

    std::uint32_t fixtureSeed;
    RandomSource random;
    std::array<std::vector<SyntheticEntry>, 8> worlds;  // index = world - 1
    std::vector<std::uint8_t> image;
};

// The finished image of one fixture seed.
std::vector<std::uint8_t> buildSyntheticImage(std::uint32_t fixtureSeed = 1);

// The synthetic maps are rows of plain path tiles (0x45, crossed left and
// right only) with the level spots strewn over them, and a start row the
// image's random bytes give: no world can be walked. This image of a fixture
// starts each world on its castle's row instead, so that a world can be
// finished when its castle lies at an even column and nothing on the row
// between closes the way: its panels are won on the way, its pipes and
// other spots passed.
std::vector<std::uint8_t> buildWalkableSyntheticImage(std::uint32_t fixtureSeed = 1);

// What each subsystem adds. shapeLevelEntries may change the planned entries
// before they are laid out; the others write their tables afterwards, in
// this order.
void shapeLevelEntries(SyntheticGame& game);
void addLevelData(SyntheticGame& game);
void addOverworldData(SyntheticGame& game);
void addItemData(SyntheticGame& game);
void addEnemyData(SyntheticGame& game);
void addTextData(SyntheticGame& game);

// Made-up tiles for the hash symbols and a made-up title sprite palette
// (0x0F, 0x16, 0x30, 0x01), written into a built image on request (the
// built image itself leaves them alone). Every 8x16 symbol tile T shows two
// pixels in its top row (colour 1, then colour 3) and T's own bits in its
// bottom row (colour 1 where a bit is set, the highest bit leftmost).
void drawSymbolTiles(std::vector<std::uint8_t>& image);

// Made-up map graphics, written into a built image on request (the built
// image itself leaves them alone): the pointers to the map layouts, each
// layout's end byte, the tile quarter tables, the map patterns and palettes.
// Quarter q of tile T is pattern (4T + q) mod 256; every pixel of pattern p
// has the value p mod 4 except the top-left one, which has that value with
// its low bit flipped. So the quarters of any tile show the values 0, 1, 2
// and 3 (upper left, lower left, upper right, lower right). The colour sets
// are the game's choice per world; every colour of a set differs from the
// others of that set (kSyntheticMapColour).
void drawMapGraphics(std::vector<std::uint8_t>& image);
// Starts every world's map objects on the first screen, on a diagonal, so
// that a survey's shading of them shows on the drawn maps.
void placeMapObjectsInSight(std::vector<std::uint8_t>& image);
inline constexpr std::array<std::uint8_t, 9> kSyntheticWorldColourSets{0, 1, 0, 3, 4, 5, 6, 7, 2};
std::uint8_t syntheticMapColour(int set, int index);

}  // namespace brimvale::test_support
