#include "steps/levels/autoscroll_patches.h"

#include <span>

#include "core/brimvale_generator.h"

namespace brimvale {

// The airships of worlds 1 to 7 stop flying away: their autoscroll objects go,
// some of their enemies move, their castle-spot entries and layouts are set,
// and one byte of game code changes. The level shuffle runs after this and
// moves the rewritten airship entries with the castles.
void BrimvaleGenerator::removeShipAutoscrollers() {
    for (const BytePatch& patch : kShipEnemyPatches) {
        romImage.writeBytes(patch.offset, std::span(patch.bytes.data(), patch.length));
    }
    for (const ShipEntryPatch& ship : kShipEntryPatches) {
        romImage.setByte(ship.rowTilesetOffset, ship.rowTileset);
        romImage.setByte(ship.enemyPointerOffset, ship.enemyLow);
        romImage.setByte(ship.enemyPointerOffset + 1, ship.enemyHigh);
        romImage.setByte(ship.layoutPointerOffset, ship.layoutLow);
        romImage.setByte(ship.layoutPointerOffset + 1, ship.layoutHigh);
    }
    for (const std::int64_t offset : kShipLayoutBytes) {
        romImage.writeBytes(offset, kShipLayoutValues);
    }
    romImage.setByte(kShipCodeOffset, kShipCodeValue);
}

// The autoscrolling stages scroll no more. Only level data is written, so the
// bytes travel with the levels wherever the level shuffle put them. The
// raised bytes are raised from what the image holds now: the step runs once
// per generation on a freshly read image.
void BrimvaleGenerator::removeAutoscrollers() {
    for (const ByteSet& set : kStageScrollBytes) {
        romImage.setByte(set.offset, set.value);
    }
    for (std::int64_t offset = kStageRaiseFirst; offset < kStageRaiseEnd; offset += kStageRaiseStep) {
        romImage.setByte(offset, static_cast<std::uint8_t>(romImage.byte(offset) + kStageRaiseBy));
    }
}

}  // namespace brimvale
