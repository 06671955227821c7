/*
 * Checks, before any level shuffle, that an image's world level tables match what the shuffle
 * relies on. It returns the first problem found as a message, or nullopt when all checks pass.
 * Worlds 1 to 8 are walked in table order, and each entry's map tile is read to count fortress,
 * World 8 ship and castle spots. Those counts are then compared with the lock and airship tables.
 */
#include <algorithm>
#include <string>

#include "core/world_tables.h"
#include "steps/levels/airship_spots.h"
#include "steps/levels/level_shuffle.h"
#include "steps/table_checks.h"

namespace brimvale {

using namespace levels;

namespace {

constexpr const char* kNotTheGame = ": this is not an unmodified Super Mario Bros. 3 image.";

bool isOneOf(std::span<const int> tiles, int tile) {
    return std::find(tiles.begin(), tiles.end(), tile) != tiles.end();
}

}  // namespace

// The level shuffle relies on the map as the game has it: every entry's spot
// on a map tile inside the image, fourteen fortress spots (seventeen with the
// World 8 ships), and one castle spot with an airship in each of worlds 1-7.
std::optional<std::string> findLevelTableProblem(const RomImage& image) {
    int fortresses = 0;
    int fortressesWithShips = 0;
    int castles = 0;
    int world8Castles = 0;
    for (int world = 1; world <= 8; ++world) {
        const WorldTable table = worldTable(image, world);
        // The whole table must lie inside the file before any of its row or screen bytes is read
        // in the loop below.
        if (!image.contains(table.base, table.end() - table.base)) {
            return "The level table of World " + std::to_string(world) + " reaches past the end of the file.";
        }
        for (int i = 0; i < table.count; ++i) {
            const int row = image.highNibble(table.rowTilesetAt(i));
            const int screen = image.highNibble(table.screenColumnAt(i));
            const int column = image.lowNibble(table.screenColumnAt(i));
            // The spot's offset comes from the world plus the row, screen and column nibbles, and
            // it is bounds-checked before the tile byte is read.
            const std::int64_t at = spotTileOffset(world, row, screen, column);
            if (!image.contains(at)) {
                return "Entry " + std::to_string(i) + " of World " + std::to_string(world) +
                       "'s level table stands on a map spot outside the file" + kNotTheGame;
            }
            const int tile = image.byte(at);
            const bool fortress = isOneOf(kFortressTiles, tile);
            // A World 8 ship is picked by entry number whatever its tile, as the shuffle does; an
            // entry that is both a ship and a fortress counts once.
            const bool ship = world == kWorld8 && isOneOf(kWorld8Ships, i);
            fortresses += fortress ? 1 : 0;
            fortressesWithShips += (fortress || ship) ? 1 : 0;
            if (isOneOf(kCastleTiles, tile)) {
                ++castles;
                world8Castles += world == kWorld8 ? 1 : 0;
            }
        }
    }
    // Both counts must match exactly, since either lock table may be used depending on the ships
    // switch.
    if (fortresses != static_cast<int>(kFortressLocks.size())) {
        return "The map holds " + std::to_string(fortresses) + " fortress spots instead of " +
               std::to_string(kFortressLocks.size()) + kNotTheGame;
    }
    if (fortressesWithShips != static_cast<int>(kFortressLocksWithShips.size())) {
        return "The map holds " + std::to_string(fortressesWithShips) +
               " fortress and World 8 ship spots together instead of " +
               std::to_string(kFortressLocksWithShips.size()) + kNotTheGame;
    }
    // World 8 must hold no castle; the message subtracts to report Worlds 1-7 alone.
    if (world8Castles != 0 || castles != static_cast<int>(kAirships.size())) {
        return "The map holds " + std::to_string(castles - world8Castles) + " castle spots in Worlds 1-7 and " +
               std::to_string(world8Castles) + " in World 8 instead of " + std::to_string(kAirships.size()) +
               " in Worlds 1-7 only" + kNotTheGame;
    }
    return std::nullopt;
}

}  // namespace brimvale
