/*
 * Builds and updates the PlayedGame record of what each changeable place in the game holds.
 * readInputGame reads the input image's own values once, and startingGame turns them, with each
 * world's level pointers, into a PlayedGame in which every place carries its file offset and an
 * empty SetBy. Steps then reach item places through itemPlaceIn and report raw writes through
 * byteWritten, which finds the place by its offset. Map object tables lie flat in the image, nine
 * slots per world with World 1 first, and are held here as a world-by-slot grid, so a flat index k
 * maps to world k / 9 and slot k % 9.
 */
#include "steps/played_game.h"

#include "core/world_tables.h"
#include "steps/byte_runs.h"
#include "steps/items/card_game.h"
#include "steps/items/item_places.h"
#include "steps/overworld/map_hammer_bros.h"

namespace brimvale {

InputGame readInputGame(const RomImage& image) {
    InputGame input;
    readRun(image, overworld::kMapEnemyKinds, input.mapObjectKinds);
    readRun(image, items::kHammerBrosItemTable, input.mapObjectItems);
    readRun(image, overworld::kMapObjectScreen, input.mapObjectScreens);
    readRun(image, overworld::kMapObjectY, input.mapObjectRows);
    readRun(image, overworld::kMapObjectX, input.mapObjectColumns);
    for (std::size_t k = 0; k < kMapObjectCount; ++k) {
        // The image holds map object positions in pixels; integer division turns each into the map
        // tile that holds it, dropping any remainder.
        input.mapObjectRows[k] = static_cast<std::uint8_t>(input.mapObjectRows[k] / overworld::kMapTilePixels);
        input.mapObjectColumns[k] = static_cast<std::uint8_t>(input.mapObjectColumns[k] / overworld::kMapTilePixels);
    }
    readRun(image, items::kCastleItemTable, input.princessGifts);
    readPlaces(image, items::kStageChests, input.stageChests);
    readPlaces(image, items::kWhistleSpots, input.whistlePlaces);
    readRun(image, items::kCardLayout, input.cardFaces);
    readRun(image, items::kPrizeTable, input.cardPrizes);
    // Worlds are numbered from 1 for worldTable, but spots is indexed from 0.
    for (int world = 1; world <= kWorlds; ++world) {
        const WorldTable table = worldTable(image, world);
        auto& spots = input.spots[static_cast<std::size_t>(world - 1)];
        spots.reserve(static_cast<std::size_t>(table.count));
        for (int e = 0; e < table.count; ++e) {
            // Builds each MapSpot in field order from two table bytes: the high nibble of the
            // screen-column byte, the high nibble of the row-tileset byte, then the low nibble of
            // the screen-column byte.
            spots.push_back({image.highNibble(table.screenColumnAt(e)), image.highNibble(table.rowTilesetAt(e)),
                             image.lowNibble(table.screenColumnAt(e))});
        }
    }
    return input;
}

ItemAt* itemPlaceIn(PlayedGame& game, items::ItemPlace place, int index) {
    // Negative indices are turned away here, before the conversion to size_t.
    if (index < 0) {
        return nullptr;
    }
    const auto i = static_cast<std::size_t>(index);
    switch (place) {
        case items::ItemPlace::hammerBros:
            // Hammer Bros places count across all worlds; for example, index 20 is World 3 (row
            // 2), slot 2.
            return i < kMapObjectCount ? &game.mapObjects[i / kMapObjectSlotCount][i % kMapObjectSlotCount].chest
                                       : nullptr;
        case items::ItemPlace::stageChest: return i < game.stageChests.size() ? &game.stageChests[i] : nullptr;
        case items::ItemPlace::castleGift: return i < game.princessGifts.size() ? &game.princessGifts[i] : nullptr;
        case items::ItemPlace::whistleSpot: return i < game.whistlePlaces.size() ? &game.whistlePlaces[i] : nullptr;
    }
    // Reached only for an ItemPlace value outside the four cases above.
    return nullptr;
}

void byteWritten(PlayedGame& game, std::int64_t offset, std::uint8_t value, Step by) {
    // Takes the value only on an exact offset match, so a write anywhere else leaves every place
    // as it was.
    const auto take = [&](ItemAt& at) {
        if (at.offset == offset) {
            at.item = value;
            at.by = by;
        }
    };
    for (ItemAt& chest : game.stageChests) take(chest);
    for (ItemAt& whistle : game.whistlePlaces) take(whistle);
    for (ItemAt& gift : game.princessGifts) take(gift);
    for (ItemAt& prize : game.cardPrizes) take(prize);
    // Hammer Bros item bytes form one contiguous table, so the slot comes from the distance to its
    // start; for example, kHammerBrosItemTable + 10 is World 2, slot 1.
    const std::int64_t slot = offset - items::kHammerBrosItemTable;
    if (slot >= 0 && slot < kMapObjectCount) {
        take(game.mapObjects[static_cast<std::size_t>(slot) / kMapObjectSlotCount]
                            [static_cast<std::size_t>(slot) % kMapObjectSlotCount]
                                .chest);
    }
    // A map object's kind byte is tracked apart from its chest, so a write there sets kind and
    // kindBy and leaves the chest's item alone.
    const std::int64_t kind = offset - overworld::kMapEnemyKinds;
    if (kind >= 0 && kind < kMapObjectCount) {
        MapObjectAt& object =
            game.mapObjects[static_cast<std::size_t>(kind) / kMapObjectSlotCount][static_cast<std::size_t>(kind) %
                                                                                   kMapObjectSlotCount];
        object.kind = value;
        object.kindBy = by;
    }
}

PlayedGame startingGame(const InputGame& input, const std::array<std::vector<LevelPointers>, kWorlds>& inputLevels) {
    PlayedGame game;
    for (std::size_t i = 0; i < kMapObjectCount; ++i) {
        const auto offset = static_cast<std::int64_t>(i);
        // Fields in MapObjectAt order: world from 1, slot, kind offset, kind, no setter, screen,
        // row, column, then the chest at the same flat index in the item table; for example, i =
        // 10 gives World 2, slot 1.
        game.mapObjects[i / kMapObjectSlotCount][i % kMapObjectSlotCount] = {
            static_cast<int>(i / kMapObjectSlotCount) + 1,
            static_cast<int>(i % kMapObjectSlotCount),
            overworld::kMapEnemyKinds + offset,
            input.mapObjectKinds[i],
            std::nullopt,
            input.mapObjectScreens[i],
            input.mapObjectRows[i],
            input.mapObjectColumns[i],
            {items::kHammerBrosItemTable + offset, input.mapObjectItems[i], std::nullopt}};
    }
    for (std::size_t k = 0; k < game.stageChests.size(); ++k) {
        // Stage chest offsets come from the items::kStageChests list, while gifts and prizes below
        // are consecutive bytes from the start of their table.
        game.stageChests[k] = {items::kStageChests[k], input.stageChests[k], std::nullopt};
    }
    for (std::size_t k = 0; k < game.whistlePlaces.size(); ++k) {
        game.whistlePlaces[k] = {items::kWhistleSpots[k], input.whistlePlaces[k], std::nullopt};
    }
    for (std::size_t k = 0; k < game.princessGifts.size(); ++k) {
        game.princessGifts[k] = {items::kCastleItemTable + static_cast<std::int64_t>(k), input.princessGifts[k],
                                 std::nullopt};
    }
    // The faces are copied whole; cardFacesBy stays empty until a step sets them.
    game.cardFaces = input.cardFaces;
    for (std::size_t k = 0; k < game.cardPrizes.size(); ++k) {
        game.cardPrizes[k] = {items::kPrizeTable + static_cast<std::int64_t>(k), input.cardPrizes[k], std::nullopt};
    }
    // The number of level entries per world follows inputLevels, not input.spots.
    for (std::size_t w = 0; w < inputLevels.size(); ++w) {
        game.levels[w].reserve(inputLevels[w].size());
        for (std::size_t e = 0; e < inputLevels[w].size(); ++e) {
            // An entry with no spot read from the image gets a default MapSpot.
            const MapSpot spot = e < input.spots[w].size() ? input.spots[w][e] : MapSpot{};
            // Each entry starts as its own level: an origin naming its world (from 1) and entry
            // with its last two fields zero, no setup, no setter, and the input pointers as what
            // it holds.
            game.levels[w].push_back({spot,
                                      {{static_cast<int>(w + 1), static_cast<int>(e)}, 0, 0},
                                      std::nullopt,
                                      std::nullopt,
                                      inputLevels[w][e]});
        }
    }
    return game;
}

}  // namespace brimvale
