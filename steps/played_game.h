#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/level_pointers.h"
#include "core/map_spot.h"
#include "core/rom_image.h"
#include "core/step_id.h"
#include "steps/enemies/enemy_decisions.h"
#include "steps/items/item_decisions.h"
#include "steps/levels/level_decisions.h"
#include "steps/looks/looks_decisions.h"
#include "steps/overworld/overworld_decisions.h"

// The game as the player finds it: what every item place, map object, level
// spot, pipe, Koopa Kid and stage holds once all steps have run, folded from
// their decisions in step order. Plain values with codes and file offsets;
// names are looked up only when the game is told to people.

namespace brimvale {

inline constexpr int kWorlds = 8;
inline constexpr int kMapObjectSlotCount = 9;
inline constexpr int kMapObjectCount = kWorlds * kMapObjectSlotCount;

// The values the steps may change that the input image sets, read once as a
// generation starts: what a place holds when no step writes it.
struct InputGame {
    std::array<std::uint8_t, kMapObjectCount> mapObjectKinds{};
    std::array<std::uint8_t, kMapObjectCount> mapObjectItems{};
    // Each map object's start: screen, and map row and column.
    std::array<std::uint8_t, kMapObjectCount> mapObjectScreens{};
    std::array<std::uint8_t, kMapObjectCount> mapObjectRows{};
    std::array<std::uint8_t, kMapObjectCount> mapObjectColumns{};
    std::array<std::uint8_t, 7> princessGifts{};
    std::array<std::uint8_t, 4> stageChests{};
    std::array<std::uint8_t, 2> whistlePlaces{};
    std::array<std::uint8_t, 18> cardFaces{};
    std::array<std::uint8_t, 6> cardPrizes{};
    // Where every entry of the world level tables stands on its map (the
    // level shuffle moves levels between spots, never a spot).
    std::array<std::vector<MapSpot>, kWorlds> spots;
};

// Reads them from an image (throws GenerationError for one too small or
// whose world level tables cannot be read).
InputGame readInputGame(const RomImage& image);

// Which step had the last word on a value; nothing: the input's own.
using SetBy = std::optional<Step>;

// One item byte of the game: its file offset, the item (0 for none) and who
// put it there.
struct ItemAt {
    std::int64_t offset = 0;
    std::uint8_t item = 0;
    SetBy by;
};

// A map object as a world starts: World 1 to 8, slot 0 to 8, its kind (its
// byte's file offset beside it), its start spot (screen from 0, map row and
// column) and its chest's item.
struct MapObjectAt {
    int world = 0;
    int slot = 0;
    std::int64_t kindOffset = 0;
    std::uint8_t kind = 0;
    SetBy kindBy;
    int screen = 0;
    int row = 0;
    int column = 0;
    ItemAt chest;
};

// The level a spot of the world level tables holds, with where it came from.
struct LevelAt {
    MapSpot spot;
    levels::LevelOrigin origin;
    // The pointers a step gave the level in place (a Hammer Bros battle's new
    // terrain); nothing: the origin's own.
    std::optional<LevelPointers> setUp;
    SetBy by;
    // The tileset and pointers the entry holds: the origin's, or what a step
    // gave it (a battle's terrain; a pipe's level keeps the spot's tileset).
    LevelPointers holds;
};

struct KoopaKidAt {
    int stomps = 0;  // 0: as the game has it
    SetBy stompsBy;
    bool earthquake = false;
    SetBy earthquakeBy;
};

// The music a stage header's fifth option byte names (its low four bits).
struct StageMusicAt {
    std::int64_t header = 0;
    std::uint8_t music = 0;
    Step by = Step::randomizeMusic;
};

struct PlayedGame {
    // World 1 to 8 (index 0 is World 1), slots 0 to 8.
    std::array<std::array<MapObjectAt, kMapObjectSlotCount>, kWorlds> mapObjects{};
    std::array<ItemAt, 4> stageChests{};    // in the order of items::kStageChests
    std::array<ItemAt, 2> whistlePlaces{};  // in the order of items::kWhistleSpots
    std::array<ItemAt, 7> princessGifts{};  // Worlds 1 to 7
    std::array<std::uint8_t, 18> cardFaces{};  // row by row
    SetBy cardFacesBy;
    std::array<ItemAt, 6> cardPrizes{};  // by face; offset: the prize byte
    std::optional<std::uint8_t> anchorItem;  // the item the anchor acts like, when a step chose one
    std::vector<items::StageBlockChanges> itemBlocks;

    // The level on every entry of the world level tables, World 1 to 8.
    std::array<std::vector<LevelAt>, kWorlds> levels;
    // The bonus area's home world of each world (0: its own, unshuffled).
    std::array<int, kWorlds> bonusAreas{};
    // The airship of the world each castle leads to (0: its own).
    std::array<int, 7> castleAirships{};
    std::vector<levels::BattleSetupChoice> hammerBattles;
    std::array<std::vector<std::array<overworld::PipeEndSpot, 2>>, kWorlds> pipes;
    std::vector<int> warpDestinations;  // empty: as the game has them
    std::optional<std::array<int, 8>> worldOrder;
    std::array<KoopaKidAt, 7> koopaKids{};
    bool hammerBreaksLocks = false;
    bool autoscrollRemoved = false;
    bool shipAutoscrollRemoved = false;

    // The music of every stage header a step chose it for, the last word per header.
    std::vector<StageMusicAt> music;
    std::optional<looks::PaletteDecisions> colour;
};

// The item byte of a place an item step names, by its kind and index among
// its kind; nothing for an index outside it.
ItemAt* itemPlaceIn(PlayedGame& game, items::ItemPlace place, int index);

// A step wrote `value` at `offset` for a reason of its own: an item place or
// a map object kind that lies there now holds it, by that step.
void byteWritten(PlayedGame& game, std::int64_t offset, std::uint8_t value, Step by);

// The game before any step: the input's values and levels, each spot holding
// its own level.
PlayedGame startingGame(const InputGame& input, const std::array<std::vector<LevelPointers>, kWorlds>& inputLevels);

}  // namespace brimvale
