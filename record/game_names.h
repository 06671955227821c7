#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/rom_image.h"

namespace brimvale {

// The names players give the levels and items of the unmodified game, from
// the public documentation of its layout (the tables are in
// record/game_names_data.h). A name is only used where the image's own
// pointers match the documented ones, so that a synthetic or modified image
// still gets a truthful record.

// One entry of a world level table as the unmodified game has it.
struct LevelSpotName {
    int world;  // 1 to 8
    int entry;  // index in the world's table
    std::uint8_t spotTile;
    int tileset;
    std::uint16_t enemyPointer;
    std::uint16_t layoutPointer;
    std::string_view name;  // "1-3", "2-Fortress", "8-Tank 1", "Hammer Bros", ...
    std::string_view kind;  // stage, fortress, castle, tower, toad_house, spade_panel, ...
};

// One of the levels that stand on no map spot.
struct LostLevelName {
    int number;  // 1 to 9, without 5
    int tileset;
    std::uint16_t enemyPointer;
    std::uint16_t layoutPointer;
    std::string_view name;
};

struct ItemName {
    int code;                   // 1 to 13 in the inventory; 14 is the card game's 1-Up
    std::string_view name;      // as the inventory lists it
    std::string_view fullName;  // as players say it
};

// What moves with a level from spot to spot.
struct LevelPointers {
    int tileset = 0;
    std::uint16_t enemyPointer = 0;
    std::uint16_t layoutPointer = 0;
    bool operator==(const LevelPointers&) const = default;
};

// The level behind an entry of the image's world level table. Throws
// GenerationError for an entry the table does not hold.
LevelPointers levelPointersAt(const RomImage& image, int world, int entry);

// The name of a level that stood at the given entry of the input image: the
// player's name when its pointers and tileset are the documented ones for
// that entry, otherwise "World w, entry e, layout 0xXXXX".
std::string levelName(int world, int entry, const LevelPointers& level);
std::string levelName(const RomImage& input, int world, int entry);

// The same for a lost level: its documented name when the pointers are the
// documented ones, otherwise "Lost level n, layout 0xXXXX".
std::string lostLevelName(int number, const LevelPointers& level);

// The full name of an item code, or "Item n" for a code the game does not know.
std::string itemName(int code);

}  // namespace brimvale
