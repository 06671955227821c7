/*
 * Locates a world's level table in the image and reads entries through it. worldTable fixes the
 * base and the count, and levelPointersAt checks the world and the entry before it reads. spotTile
 * turns an entry's packed nibbles into the map tile beneath it.
 */
#include "core/world_tables.h"

#include <string>

#include "core/generation_error.h"

namespace brimvale {

int worldEntryCount(const RomImage& image, int world) {
    // World 8's count is fixed, not read from its table header.
    if (world == 8) {
        return kWorld8EntryCount;
    }
    return image.byte(kWorldTableBases[static_cast<std::size_t>(world - 1)] + 3);
}

WorldTable worldTable(const RomImage& image, int world) {
    return {world, kWorldTableBases[static_cast<std::size_t>(world - 1)], worldEntryCount(image, world)};
}

LevelPointers levelPointersAt(const RomImage& image, int world, int entry) {
    if (world < 1 || world > 8) {
        throw GenerationError("There is no World " + std::to_string(world) + ".");
    }
    const WorldTable table = worldTable(image, world);
    if (entry < 0 || entry >= table.count) {
        throw GenerationError("World " + std::to_string(world) + " has no level table entry " + std::to_string(entry) +
                              ".");
    }
    return {image.lowNibble(table.rowTilesetAt(entry)), image.word(table.enemyPointerAt(entry)),
            image.word(table.layoutPointerAt(entry))};
}

// Row 2 is the first row at the layout base: world 1, row 4, screen 0, column 3 gives 0x185BA + 32
// + 3 = 0x185DD.
std::int64_t spotTileOffset(int world, int row, int screen, int column) {
    return kMapLayoutBases[static_cast<std::size_t>(world - 1)] + (row + 9 * screen - 2) * 16 + column;
}

std::uint8_t spotTile(const RomImage& image, const WorldTable& table, int i) {
    const int row = image.highNibble(table.rowTilesetAt(i));
    const int screen = image.highNibble(table.screenColumnAt(i));
    const int column = image.lowNibble(table.screenColumnAt(i));
    return image.byte(spotTileOffset(table.world, row, screen, column));
}

}  // namespace brimvale
