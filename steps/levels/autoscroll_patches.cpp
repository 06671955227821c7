/*
 * Applies the fixed byte patches declared alongside. removeShipAutoscrollers writes the airship
 * enemy data, the castle-spot entries, the layout bytes and one code byte, and reports what it put
 * in each castle spot. removeAutoscrollers writes the stage scroll bytes and raises a run of bytes
 * in place. Neither function draws random numbers.
 */
#include "steps/levels/autoscroll_patches.h"

#include <span>

namespace brimvale::levels {

ShipAutoscrollDecisions removeShipAutoscrollers(RomImage& image) {
    for (const BytePatch& patch : kShipEnemyPatches) {
        // Only the first patch.length bytes of the 18-byte buffer are written.
        image.writeBytes(patch.offset, std::span(patch.bytes.data(), patch.length));
    }
    ShipAutoscrollDecisions decisions;
    decisions.castleSpots.reserve(kShipEntryPatches.size());
    for (const ShipEntryPatch& ship : kShipEntryPatches) {
        // The row/tileset byte splits into the row in the high nibble and the tileset in the low
        // one, so 0x8A gives row 8, tileset 0xA. The pointers are assembled low byte first: World
        // 1's enemy bytes 0xEA, 0xD6 become 0xD6EA.
        decisions.castleSpots.push_back({{ship.world, ship.entry},
                                         ship.rowTileset >> 4,
                                         ship.rowTileset & 0x0F,
                                         static_cast<std::uint16_t>(ship.enemyLow | (ship.enemyHigh << 8)),
                                         static_cast<std::uint16_t>(ship.layoutLow | (ship.layoutHigh << 8))});
        image.setByte(ship.rowTilesetOffset, ship.rowTileset);
        image.setByte(ship.enemyPointerOffset, ship.enemyLow);
        image.setByte(ship.enemyPointerOffset + 1, ship.enemyHigh);
        image.setByte(ship.layoutPointerOffset, ship.layoutLow);
        image.setByte(ship.layoutPointerOffset + 1, ship.layoutHigh);
    }
    for (const std::int64_t offset : kShipLayoutBytes) {
        image.writeBytes(offset, kShipLayoutValues);
    }
    image.setByte(kShipCodeOffset, kShipCodeValue);
    return decisions;
}

AutoscrollDecisions removeAutoscrollers(RomImage& image) {
    for (const ByteSet& set : kStageScrollBytes) {
        image.setByte(set.offset, set.value);
    }
    for (std::int64_t offset = kStageRaiseFirst; offset < kStageRaiseEnd; offset += kStageRaiseStep) {
        // The sum is cut to eight bits, so a byte of 0xFC becomes 0x02. The 29 bytes lie at
        // 0x24E6A, 0x24E6D, and so on up to 0x24EBE.
        image.setByte(offset, static_cast<std::uint8_t>(image.byte(offset) + kStageRaiseBy));
    }
    // The decisions carry nothing; describing and applying them only note that the step ran.
    return {};
}

}  // namespace brimvale::levels
