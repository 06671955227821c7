#include "core/world_tables.h"

namespace brimvale {

int worldEntryCount(const RomImage& image, int world) {
    if (world == 8) {
        return kWorld8EntryCount;
    }
    return image.byte(kWorldTableBases[static_cast<std::size_t>(world - 1)] + 3);
}

WorldTable worldTable(const RomImage& image, int world) {
    return {world, kWorldTableBases[static_cast<std::size_t>(world - 1)], worldEntryCount(image, world)};
}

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
