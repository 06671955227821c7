#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/level_pointers.h"

namespace brimvale {

// The names players give the levels, items, objects and music of the
// unmodified game, from the public documentation of its layout (the tables
// are in spoiler/game_names_data.h, generated from data/game-facts/). A level
// name is only used where the image's own pointers match the documented ones,
// so that a synthetic or modified image still gets a truthful record.

// One entry of a world level table as the unmodified game has it.
struct LevelSpotName {
    int world;  // 1 to 8
    int entry;  // index in the world's table
    std::uint8_t spotTile;
    int tileset;
    std::uint16_t enemyPointer;
    std::uint16_t layoutPointer;
    std::int64_t layoutFileOffset;  // the stage header; 0 for none
    std::string_view name;          // "1-3", "2-Fortress", "8-Tank 1", "Hammer Bros", ...
    std::string_view kind;          // stage, fortress, castle, tower, toad_house, spade_panel, ...
};

// One of the levels that stand on no map spot.
struct LostLevelName {
    int number;  // 1 to 9, without 5
    int tileset;
    std::uint16_t enemyPointer;
    std::uint16_t layoutPointer;
    std::int64_t layoutFileOffset;
    std::string_view name;
};

struct ItemName {
    int code;                   // 1 to 13 in the inventory; 14 is the card game's 1-Up
    std::string_view name;      // as the inventory lists it
    std::string_view fullName;  // as players say it
};

// An object code of the enemy lists.
struct EnemyName {
    int code;
    std::string_view name;  // "Goomba", "Boom Boom"
    std::string_view kind;  // enemy, boss, platform, generator, special/event, power-up, other
};

// A stage music code (0 to 15) and what it plays.
struct MusicName {
    int code;
    std::string_view name;
};

// A kind of map object.
struct MapObjectKindName {
    int kind;
    std::string_view name;  // "Hammer Bro", "Boomerang Bro", ...
};

// A face of the card game's cards (0 to 5 in the game's deck).
struct CardFaceName {
    int face;
    std::string_view name;  // "Mushroom", "10 coins"
};

// A level tileset and the terrain players know it by.
struct TilesetName {
    int tileset;
    std::string_view name;  // "Plains", "High-Up"
};

// An item place outside the map objects: a stage chest or a place the game
// hides a Warp Whistle, by the item byte's file offset.
struct ItemPlaceName {
    std::int64_t offset;
    std::string_view name;  // "3-7 Coin Heaven chest"
};

// The enemy data behind a world's map battles and how many Bros it holds;
// each takes the kind of the map object the player touched.
struct BrosBattleFact {
    int world;
    std::uint16_t enemyPointer;
    int broSlots;
};

// The name of a level that stood at the given entry of the input image: the
// player's name when its pointers and tileset are the documented ones for
// that entry, otherwise "World w, entry e, layout 0xXXXX".
std::string levelName(int world, int entry, const LevelPointers& level);

// The kind of the level that stood at that entry ("stage", "path", "pipe"...)
// when its pointers and tileset are the documented ones; nothing otherwise.
std::optional<std::string_view> levelKind(int world, int entry, const LevelPointers& level);

// The same for a lost level: its documented name when the pointers are the
// documented ones, otherwise "Lost level n, layout 0xXXXX".
std::string lostLevelName(int number, const LevelPointers& level);
// The pointers a lost level has in the game (nothing for another number).
std::optional<LevelPointers> lostLevelPointers(int number);

// The full name of an item code: "nothing" for 0 (an empty chest), "unknown
// item n" for a code the game does not define.
std::string itemName(int code);

// The name of an object code; nothing for a code the listing does not name.
std::optional<std::string_view> enemyName(int code);
// The same, or "unknown object 0xNN" for a code the listing does not name.
std::string enemyText(int code);
// The name of a stage music code; nothing for a code outside 0 to 15.
std::optional<std::string_view> musicName(int code);
// The name of a map object kind; nothing for a kind the facts do not name.
std::optional<std::string_view> mapObjectKindName(int kind);
// The name of a card face, or "unknown card face n" for one the game does not use.
std::string cardFaceName(int face);
// The name of a tileset's terrain, or "unknown tileset n" for one the game does not have.
std::string tilesetName(int tileset);
// The name of the item place whose byte lies at offset; nothing for another offset.
std::optional<std::string_view> itemPlaceName(std::int64_t offset);
// The name of a stage music code, or "unknown music n" outside 0 to 15.
std::string musicText(int code);
// The name of a map object kind, or "unknown map object kind 0xNN" for one
// the game does not have.
std::string mapObjectKindText(int kind);

// The number of Bros a map battle's enemy data holds; nothing when the
// facts do not list it.
std::optional<int> brosInBattle(std::uint16_t enemyPointer);

// The file offset of the stage header a layout pointer names, through the
// game's tileset-to-bank table; nothing for a tileset without a layout bank.
std::optional<std::int64_t> layoutFileOffset(int tileset, std::uint16_t layoutPointer);

}  // namespace brimvale
