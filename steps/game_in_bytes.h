#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/level_pointers.h"
#include "core/map_spot.h"
#include "core/rom_image.h"
#include "steps/played_game.h"

// The played game read back from an output image's bytes alone, with no
// record and no seed: a second witness beside the fold of the steps'
// decisions. It reads the places the game facts name (item bytes, map
// objects, cards, Koopa Kids, warp pipes, world order, the anchor, Mario's
// colour, stage music and the world level tables), never the steps' logic.

namespace brimvale {

// What an entry of the world level tables holds: where it stands on its map
// and the level behind it.
struct LevelInBytes {
    MapSpot spot;
    LevelPointers level;
};

struct GameInBytes {
    // The map objects of Worlds 1 to 8, nine slots each, as each world starts:
    // kind, start (screen, map row and column) and chest item.
    std::array<std::uint8_t, kMapObjectCount> mapObjectKinds{};
    std::array<std::uint8_t, kMapObjectCount> mapObjectScreens{};
    std::array<std::uint8_t, kMapObjectCount> mapObjectRows{};
    std::array<std::uint8_t, kMapObjectCount> mapObjectColumns{};
    std::array<std::uint8_t, kMapObjectCount> mapObjectItems{};
    std::array<std::uint8_t, 4> stageChests{};
    std::array<std::uint8_t, 2> whistlePlaces{};
    std::array<std::uint8_t, 7> princessGifts{};
    std::array<std::uint8_t, 18> cardFaces{};
    std::array<std::uint8_t, 6> cardPrizes{};
    std::array<std::uint8_t, 7> koopaKidStomps{};
    // The two Koopa Kids (World 1 to 7) whose fall shakes the ground.
    std::array<int, 2> earthquakeWorlds{};
    // The world (1 to 8) each warp zone pipe leads to.
    std::array<int, 7> warpDestinations{};
    // Worlds in the order the start byte and the next-world table give them
    // (0 where the table leads nowhere new).
    std::array<int, 8> worldOrder{};
    std::uint8_t anchorItem = 0;
    std::array<std::uint8_t, 2> marioColours{};
    // The music code (low four bits of the fifth option byte) of every stage
    // header, in the order of the stage header table.
    std::vector<std::uint8_t> music;
    std::array<std::vector<LevelInBytes>, kWorlds> levels;
};

// Reads it (throws GenerationError for an image too small, or whose world
// level tables cannot be read).
GameInBytes readGameInBytes(const RomImage& output);

// One fact the fold and the bytes tell differently: what and where, both
// values, and the step the fold says had the last word (nothing: the input's
// own).
struct FactDisagreement {
    std::string fact;
    std::int64_t offset = 0;  // the file offset of the byte (its first one)
    std::int64_t folded = 0;
    std::int64_t read = 0;
    SetBy by;
};

struct FactComparison {
    std::int64_t compared = 0;  // facts held against each other
    std::vector<FactDisagreement> disagreements;
};

// Holds every fact the fold states that the bytes determine against them.
// Facts whose input value the fold does not keep (stomps, earthquakes, warp
// pipes, world order, the anchor, the colour, music) are compared where a
// step set them.
FactComparison compareWithBytes(const PlayedGame& folded, const GameInBytes& read);

}  // namespace brimvale
