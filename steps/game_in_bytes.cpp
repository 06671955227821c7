/*
 * Reads the facts the steps control back out of a finished image, and checks them against what the
 * folded record of the steps says the image should hold. readGameInBytes turns tables, nibbles and
 * pixel positions into the same units the fold uses. compareWithBytes walks each folded fact,
 * compares it through Comparison with the matching read value, and counts every comparison. It
 * keeps only the disagreements, each with its offset, both values and the step credited with it.
 * Facts the fold holds as optional are compared only when present.
 */
#include "steps/game_in_bytes.h"

#include "core/stage_headers.h"
#include "core/world_tables.h"
#include "steps/byte_runs.h"
#include "steps/enemies/koopa_kids.h"
#include "steps/items/anchor.h"
#include "steps/items/card_game.h"
#include "steps/items/item_places.h"
#include "steps/levels/world_order.h"
#include "steps/looks/player_palette.h"
#include "steps/looks/stage_music.h"
#include "steps/overworld/map_hammer_bros.h"
#include "steps/overworld/warp_zones.h"

namespace brimvale {

namespace {

// The worlds in the order the game plays them: the start byte, then the
// next-world table from each, until a world comes round again.
std::array<int, 8> readWorldOrder(const RomImage& image) {
    std::array<int, 8> order{};
    std::array<bool, 8> seen{};
    int world = image.byte(levels::kStartWorldOffset);
    for (std::size_t k = 0; k < order.size(); ++k) {
        // Stops at a world number outside 0 to 7 or one already met, and the places not reached
        // stay 0. For example, a start byte of 2 and a next-world byte of 5 for world 2 give an
        // order beginning 3, 6.
        if (world < 0 || world >= 8 || seen[static_cast<std::size_t>(world)]) {
            break;
        }
        seen[static_cast<std::size_t>(world)] = true;
        order[k] = world + 1;
        world = image.byte(levels::kNextWorldTable + world);
    }
    return order;
}

// Holds a reference to the result it fills, so that FactComparison must outlive it. Every check
// adds to compared, and only mismatches are recorded.
class Comparison {
public:
    explicit Comparison(FactComparison& out) : out_(out) {}

    void check(std::string_view fact, std::int64_t offset, std::int64_t folded, std::int64_t read, SetBy by) {
        ++out_.compared;
        if (folded != read) {
            out_.disagreements.push_back({std::string(fact), offset, folded, read, by});
        }
    }

    // An item place is checked at its own offset, with the item and the step that the fold credits
    // it with.
    void item(std::string_view place, const ItemAt& at, std::uint8_t read) {
        check(place, at.offset, at.item, read, at.by);
    }

private:
    FactComparison& out_;
};

// w counts from zero, so 0 gives "World 1".
std::string worldText(std::size_t w) { return "World " + std::to_string(w + 1); }

}  // namespace

GameInBytes readGameInBytes(const RomImage& output) {
    GameInBytes game;
    readRun(output, overworld::kMapEnemyKinds, game.mapObjectKinds);
    readRun(output, overworld::kMapObjectScreen, game.mapObjectScreens);
    readRun(output, overworld::kMapObjectY, game.mapObjectRows);
    readRun(output, overworld::kMapObjectX, game.mapObjectColumns);
    // Map rows and columns are stored in pixels. Integer division by the tile size turns them into
    // the tile units the fold uses, dropping any remainder.
    for (std::size_t k = 0; k < kMapObjectCount; ++k) {
        game.mapObjectRows[k] = static_cast<std::uint8_t>(game.mapObjectRows[k] / overworld::kMapTilePixels);
        game.mapObjectColumns[k] = static_cast<std::uint8_t>(game.mapObjectColumns[k] / overworld::kMapTilePixels);
    }
    readRun(output, items::kHammerBrosItemTable, game.mapObjectItems);
    readPlaces(output, items::kStageChests, game.stageChests);
    readPlaces(output, items::kWhistleSpots, game.whistlePlaces);
    readRun(output, items::kCastleItemTable, game.princessGifts);
    readRun(output, items::kCardLayout, game.cardFaces);
    readRun(output, items::kPrizeTable, game.cardPrizes);
    readRun(output, enemies::kHpTable, game.koopaKidStomps);
    // The bytes hold worlds 0 to 6. Adding one gives the 1-to-7 numbers the earthquake decisions
    // use.
    game.earthquakeWorlds = {output.byte(enemies::kFirstEarthquake) + 1, output.byte(enemies::kSecondEarthquake) + 1};
    // Only the low nibble of each warp byte names the world, stored one below its number.
    for (std::size_t i = 0; i < overworld::kWarpDestinations.size(); ++i) {
        game.warpDestinations[i] = output.lowNibble(overworld::kWarpDestinations[i]) + 1;
    }
    game.worldOrder = readWorldOrder(output);
    game.anchorItem = output.byte(items::kAnchorSwapOperand);
    readPlaces(output, looks::kMarioColourOffsets, game.marioColours);
    // One music value per header entry, including repeated headers, so read.music lines up index
    // for index with kStageHeaders.
    game.music.reserve(kStageHeaders.size());
    for (const StageHeader& header : kStageHeaders) {
        game.music.push_back(output.lowNibble(header.offset + looks::kMusicByteInHeader));
    }
    for (int world = 1; world <= kWorlds; ++world) {
        const WorldTable table = worldTable(output, world);
        auto& levels = game.levels[static_cast<std::size_t>(world - 1)];
        levels.reserve(static_cast<std::size_t>(table.count));
        for (int e = 0; e < table.count; ++e) {
            // Screen is the high nibble and column the low nibble of one byte, and row the high
            // nibble of the row/tileset byte. The brace order follows the spot's screen, row,
            // column.
            levels.push_back({{output.highNibble(table.screenColumnAt(e)), output.highNibble(table.rowTilesetAt(e)),
                               output.lowNibble(table.screenColumnAt(e))},
                              levelPointersAt(output, world, e)});
        }
    }
    return game;
}

FactComparison compareWithBytes(const PlayedGame& folded, const GameInBytes& read) {
    FactComparison out;
    Comparison c(out);
    for (std::size_t w = 0; w < folded.mapObjects.size(); ++w) {
        for (std::size_t s = 0; s < folded.mapObjects[w].size(); ++s) {
            const MapObjectAt& object = folded.mapObjects[w][s];
            // Map objects read as one flat run, so world w's slot s sits at w times
            // kMapObjectSlotCount plus s.
            const std::size_t i = w * kMapObjectSlotCount + s;
            const std::string where = worldText(w) + ", map object slot " + std::to_string(s);
            const auto at = static_cast<std::int64_t>(i);
            c.check(where + ": kind", object.kindOffset, object.kind, read.mapObjectKinds[i], object.kindBy);
            // Screen, row and column pass an empty SetBy, so their disagreements name no step.
            c.check(where + ": screen", overworld::kMapObjectScreen + at, object.screen, read.mapObjectScreens[i], {});
            c.check(where + ": row", overworld::kMapObjectY + at, object.row, read.mapObjectRows[i], {});
            c.check(where + ": column", overworld::kMapObjectX + at, object.column, read.mapObjectColumns[i], {});
            c.item(where + ": item", object.chest, read.mapObjectItems[i]);
        }
    }
    for (std::size_t k = 0; k < folded.stageChests.size(); ++k) {
        c.item("stage chest " + std::to_string(k + 1), folded.stageChests[k], read.stageChests[k]);
    }
    for (std::size_t k = 0; k < folded.whistlePlaces.size(); ++k) {
        c.item("whistle place " + std::to_string(k + 1), folded.whistlePlaces[k], read.whistlePlaces[k]);
    }
    for (std::size_t k = 0; k < folded.princessGifts.size(); ++k) {
        c.item(worldText(k) + ": Princess's gift", folded.princessGifts[k], read.princessGifts[k]);
    }
    for (std::size_t k = 0; k < folded.cardFaces.size(); ++k) {
        c.check("card " + std::to_string(k + 1) + ": face", items::kCardLayout + static_cast<std::int64_t>(k),
                folded.cardFaces[k], read.cardFaces[k], folded.cardFacesBy);
    }
    for (std::size_t k = 0; k < folded.cardPrizes.size(); ++k) {
        c.item("card face " + std::to_string(k) + ": prize", folded.cardPrizes[k], read.cardPrizes[k]);
    }
    // Collects, in world order, at most two worlds the fold marks with an earthquake. quakeBy
    // keeps the last step that set any Koopa Kid's earthquake.
    std::array<int, 2> quakes{};
    std::size_t quakeCount = 0;
    SetBy quakeBy;
    for (std::size_t k = 0; k < folded.koopaKids.size(); ++k) {
        const KoopaKidAt& kid = folded.koopaKids[k];
        // Stomps are compared only for Koopa Kids a step has set.
        if (kid.stompsBy) {
            c.check(worldText(k) + ": Koopa Kid's stomps", enemies::kHpTable + static_cast<std::int64_t>(k), kid.stomps,
                    read.koopaKidStomps[k], kid.stompsBy);
        }
        if (kid.earthquakeBy) {
            quakeBy = kid.earthquakeBy;
            if (kid.earthquake && quakeCount < quakes.size()) {
                quakes[quakeCount++] = static_cast<int>(k + 1);
            }
        }
    }
    if (quakeBy) {
        // The same world may be drawn twice; the fold then names it once.
        std::array<int, 2> bytes = read.earthquakeWorlds;
        // The bytes are in draw order but quakes is in world order, so the bytes are sorted first.
        // For example, bytes 5 and 2 are compared as 2 and 5.
        if (bytes[0] > bytes[1]) std::swap(bytes[0], bytes[1]);
        if (quakeCount == 1) quakes[1] = quakes[0];
        c.check("earthquakes: first world", enemies::kFirstEarthquake, quakes[0], bytes[0], quakeBy);
        c.check("earthquakes: second world", enemies::kSecondEarthquake, quakes[1], bytes[1], quakeBy);
    }
    // Bounded by both sizes, and every pipe is credited to randomizeWhistleWorlds.
    for (std::size_t k = 0; k < folded.warpDestinations.size() && k < read.warpDestinations.size(); ++k) {
        c.check("warp zone pipe " + std::to_string(k + 1), overworld::kWarpDestinations[k],
                folded.warpDestinations[k], read.warpDestinations[k], Step::randomizeWhistleWorlds);
    }
    if (folded.worldOrder) {
        for (std::size_t k = 0; k < folded.worldOrder->size(); ++k) {
            // Every place of the order is reported at the start-world offset, since the order
            // comes from a chain of bytes rather than one byte per place.
            c.check("world order, place " + std::to_string(k + 1), levels::kStartWorldOffset, (*folded.worldOrder)[k],
                    read.worldOrder[k], Step::shuffleWorldOrder);
        }
    }
    if (folded.anchorItem) {
        c.check("the anchor's item", items::kAnchorSwapOperand, *folded.anchorItem, read.anchorItem,
                Step::reassignAnchor);
    }
    if (folded.colour) {
        // Each colour offset must hold the single folded colour.
        for (std::size_t k = 0; k < read.marioColours.size(); ++k) {
            c.check("Mario's colour", looks::kMarioColourOffsets[k], folded.colour->colour, read.marioColours[k],
                    Step::changeMarioPalette);
        }
    }
    for (const StageMusicAt& music : folded.music) {
        for (std::size_t h = 0; h < kStageHeaders.size(); ++h) {
            // A music fact is checked against the first header with its offset; one whose header
            // is not in the table is not checked at all.
            if (kStageHeaders[h].offset == music.header) {
                c.check("stage header " + std::to_string(h) + ": music", music.header + looks::kMusicByteInHeader,
                        music.music, read.music[h], music.by);
                break;
            }
        }
    }
    for (std::size_t w = 0; w < folded.levels.size(); ++w) {
        const auto& levels = folded.levels[w];
        // The entry count is compared first. The loop below stops at the shorter list, so a count
        // mismatch never indexes past either list.
        c.check(worldText(w) + ": entries", 0, static_cast<std::int64_t>(levels.size()),
                static_cast<std::int64_t>(read.levels[w].size()), {});
        for (std::size_t e = 0; e < levels.size() && e < read.levels[w].size(); ++e) {
            const LevelAt& at = levels[e];
            const LevelInBytes& bytes = read.levels[w][e];
            const std::string where = worldText(w) + ", entry " + std::to_string(e) + ": ";
            c.check(where + "screen", 0, at.spot.screen, bytes.spot.screen, at.by);
            c.check(where + "row", 0, at.spot.row, bytes.spot.row, at.by);
            c.check(where + "column", 0, at.spot.column, bytes.spot.column, at.by);
            c.check(where + "tileset", 0, at.holds.tileset, bytes.level.tileset, at.by);
            c.check(where + "enemy pointer", 0, at.holds.enemyPointer, bytes.level.enemyPointer, at.by);
            c.check(where + "layout pointer", 0, at.holds.layoutPointer, bytes.level.layoutPointer, at.by);
        }
    }
    return out;
}

}  // namespace brimvale
