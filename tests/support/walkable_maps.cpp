/*
 * For each of worlds 1 to 8, writes a start row byte taken from the first map entry whose tile is
 * the castle tile.
 */
#include "core/rom_image.h"
#include "core/world_tables.h"
#include "steps/overworld/world_routes.h"
#include "support/synthetic_image.h"

namespace brimvale::test_support {

std::vector<std::uint8_t> buildWalkableSyntheticImage(std::uint32_t fixtureSeed) {
    std::vector<std::uint8_t> bytes = buildSyntheticImage(fixtureSeed);
    const RomImage image(bytes);
    for (int world = 1; world <= 8; ++world) {
        const WorldTable table = worldTable(image, world);
        for (int e = 0; e < table.count; ++e) {
            if (spotTile(image, table, e) == overworld::kCastleTile) {
                // The row tileset's high nibble moves up by times 16, e.g. 3 gives 0x30; a world
                // without a castle spot keeps its built byte.
                bytes[static_cast<std::size_t>(overworld::kStartRows + world - 1)] =
                    static_cast<std::uint8_t>(image.highNibble(table.rowTilesetAt(e)) * 16);
                break;
            }
        }
    }
    return bytes;
}

}  // namespace brimvale::test_support
