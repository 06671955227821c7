#pragma once

#include <array>
#include <cstdint>

namespace brimvale::maps {

// Where the world maps lie in the cartridge image and how they are laid out,
// as file offsets (0x10 + bank * 0x2000 + address - window base). Only places
// and formats are kept here; every tile, pattern and colour is read from the
// player's own image when a map is drawn.

inline constexpr int kWorldCount = 8;  // Worlds 1 to 8; the Warp Zone is not drawn

// Nine CPU pointers (low byte first) to the layouts of Worlds 1 to 9, in the
// bank seen through the 0xA000 window, which starts at this file offset.
inline constexpr std::int64_t kLayoutPointerTable = 0x185A8;
inline constexpr std::int64_t kLayoutBankStart = 0x18010;
inline constexpr std::uint16_t kLayoutWindow = 0xA000;
inline constexpr std::int64_t kLayoutBankSize = 0x2000;

// Screens of Worlds 1 to 8. A screen is 9 rows of 16 tiles, stored row by row;
// the last screen is followed by one 0xFF, which is never a map tile.
inline constexpr std::array<int, kWorldCount> kScreensPerWorld{1, 2, 3, 2, 2, 3, 2, 4};
inline constexpr int kScreenRows = 9;
inline constexpr int kScreenColumns = 16;
inline constexpr int kScreenTiles = kScreenRows * kScreenColumns;
inline constexpr int kFirstMapRow = 2;  // stored row 0 is map row 2
inline constexpr std::uint8_t kLayoutEnd = 0xFF;

// A map tile T is four 8x8 background patterns, one table of 256 per quarter,
// in this order: upper left, lower left, upper right, lower right.
inline constexpr std::int64_t kTileQuarterTables = 0x18010;
struct QuarterPlace {
    int x;
    int y;
};
inline constexpr std::array<QuarterPlace, 4> kQuarterPlaces{{{0, 0}, {0, 8}, {8, 0}, {8, 8}}};

// Background pattern p of the map (CHR banks 0x14 to 0x17, still frame) is the
// 16 bytes here + 16 * p: 8 bytes of low bit-plane, then 8 of high bit-plane.
inline constexpr std::int64_t kMapPatterns = 0x45010;
inline constexpr int kPatternBytes = 16;

// Twelve palette sets of 16 NES colour indices; sets 0 to 7 are background
// sets. One byte per world (Worlds 1 to 9) picks the world's background set.
inline constexpr std::int64_t kPaletteSets = 0x36BE2;
inline constexpr int kPaletteSetBytes = 16;
inline constexpr int kBackgroundSets = 8;
inline constexpr std::int64_t kWorldColourSets = 0x1842D;
inline constexpr int kNesColours = 64;

// A tile's palette is its number's top two bits.
constexpr int tilePalette(std::uint8_t tile) { return tile >> 6; }

// A spot (screen, row, column) is the 16x16 square with its top-left corner
// here in a picture of the world's layout, its screens side by side.
inline constexpr int kTilePixels = 16;
inline constexpr int kScreenWidth = kScreenColumns * kTilePixels;  // 256
inline constexpr int kMapHeight = kScreenRows * kTilePixels;       // 144
constexpr int spotX(int screen, int column) { return kScreenWidth * screen + kTilePixels * column; }
constexpr int spotY(int row) { return kTilePixels * (row - kFirstMapRow); }

}  // namespace brimvale::maps
