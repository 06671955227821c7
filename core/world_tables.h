#pragma once

#include <array>
#include <cstdint>

#include "core/level_pointers.h"
#include "core/rom_image.h"

namespace brimvale {

// The world level tables and map layouts of the eight worlds. A table at
// base B with n entries: header (byte 3 = n), n row/tileset bytes, n
// screen/column bytes, n enemy pointers, n layout pointers.
// clang-format off
inline constexpr std::array<std::int64_t, 8> kWorldTableBases{
    0x19434, 0x194B6, 0x195D4, 0x19710, 0x197E0, 0x198E0, 0x19A3A, 0x19B52};
inline constexpr std::array<std::int64_t, 8> kMapLayoutBases{
    0x185BA, 0x1864B, 0x1876C, 0x1891D, 0x18A3E, 0x18B5F, 0x18D10, 0x18E31};
// Entry counts of worlds 1 to 7 in the game; world 8 always counts 41.
inline constexpr std::array<int, 7> kWorldEntryCounts{21, 47, 52, 34, 42, 57, 46};
inline constexpr int kWorld8EntryCount = 41;

// One world's table, located and counted.
struct WorldTable {
    int world;           // 1 to 8
    std::int64_t base;   // B
    int count;           // n

    std::int64_t rowTilesetAt(int i) const { return base + 4 + i; }
    std::int64_t screenColumnAt(int i) const { return base + 4 + count + i; }
    std::int64_t enemyPointerAt(int i) const { return base + 4 + 2 * count + 2 * i; }
    std::int64_t layoutPointerAt(int i) const { return base + 4 + 4 * count + 2 * i; }
    std::int64_t end() const { return base + 4 + 6 * count; }
};
// clang-format on

// Byte 3 of the table for worlds 1 to 7, 41 for world 8.
int worldEntryCount(const RomImage& image, int world);
WorldTable worldTable(const RomImage& image, int world);

// The level behind an entry of the image's world level table. Throws
// GenerationError for an entry the table does not hold.
LevelPointers levelPointersAt(const RomImage& image, int world, int entry);

// The map tile under an entry: layout base + (row + 9 * screen - 2) * 16 + column.
std::int64_t spotTileOffset(int world, int row, int screen, int column);
std::uint8_t spotTile(const RomImage& image, const WorldTable& table, int i);

}  // namespace brimvale
