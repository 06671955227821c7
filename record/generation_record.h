#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/game_options.h"
#include "core/rom_image.h"
#include "core/step_plan.h"

namespace brimvale {

// What one generation decided, gathered step by step when a front end asks
// for it (the spoiler log). Gathering only reads the image before and after
// each step: it never takes a draw and never writes a byte.

// A map spot whose level changed: where it is, what stood there in the input
// image and what stands there now (named as players name them, see
// record/game_names.h), and where the new level came from.
struct LevelMove {
    int world = 0;  // 1 to 8
    int entry = 0;  // index in the world's level table
    std::string was;
    std::string now;
    std::string cameFrom;  // "World w, entry e", "lost level n" or "unknown"
};

// One decision that is a place and what it holds now.
struct NamedValue {
    std::string name;
    std::string value;
};

// A world's pipe pairs: both ends of each pair as map screen, column, row.
struct PipeEnd {
    int screen = 0;
    int column = 0;
    int row = 0;
};
struct WorldPipes {
    int world = 0;
    int attempts = 0;
    std::vector<std::array<PipeEnd, 2>> pairs;
};

// An enemy list whose enemies changed: how many, and into which kinds.
struct KindCount {
    int kind = 0;  // the enemy or item code
    int count = 0;
};
struct ListChange {
    std::string where;  // "enemy list 0xC537", "stage 0x1FB92"
    int changed = 0;
    std::vector<KindCount> into;  // for item blocks: counts by group
};

struct StepDecisions {
    std::string step;      // the step's name in the step table
    int bytesChanged = 0;  // image bytes the step left different
};

struct GenerationRecord {
    // The settings.
    std::int64_t seed = 0;
    std::string flags;
    GameOptions options;
    std::string version;  // the program's own version
    std::array<int, 6> hashSymbols{};
    std::uint32_t imageCrc = 0;
    std::string imageName;  // empty for an image the program does not know
    bool headerAdded = false;

    std::vector<StepDecisions> steps;

    // levels
    std::vector<LevelMove> levels;
    std::vector<std::string> lostLevelsJoined;
    std::vector<NamedValue> fortressLocks;   // lock byte and its number
    std::vector<NamedValue> castleAirships;  // per world's castle: whose airship it leads to
    std::vector<NamedValue> bonusAreas;      // per world: the bonus area's layout
    std::vector<NamedValue> hammerBattles;   // per battle's enemy data: the terrain now
    std::vector<int> worldOrder;             // worlds 1 to 8 in the order they are played
    bool autoscrollRemoved = false;
    bool shipAutoscrollRemoved = false;

    // overworld
    std::vector<WorldPipes> pipes;
    std::vector<int> warpDestinations;      // the world each warp zone pipe leads to
    std::vector<NamedValue> mapHammerBros;  // kind and item per map Hammer Bros
    bool hammerLocks = false;
    std::vector<NamedValue> whistles;  // where a whistle was and what replaced it

    // items
    std::vector<NamedValue> chestItems;
    std::vector<NamedValue> princessGifts;  // per world
    std::vector<int> cardLayout;            // the 18 faces, row by row
    std::vector<std::string> cardPrizes;    // the prize of each of the six faces
    std::string anchorEffect;
    std::vector<ListChange> itemBlocks;  // per stage, counts by block group (0 to 3)

    // enemies and bosses
    std::vector<ListChange> enemies;
    std::vector<int> koopaKidHitPoints;  // Worlds 1 to 7
    std::vector<int> earthquakeWorlds;   // the two worlds whose Koopa Kid shakes the ground

    // text and looks
    std::vector<NamedValue> letters;  // each letter and king speech: the pool entry it holds
    std::vector<NamedValue> music;    // stage header and its music number
    std::string marioColour;          // the NES colour Mario wears: "0x16"
};

// Adds what step decided, reading the image before and after it (input is
// the image as the generation received it, for the names of levels).
void recordStep(GenerationRecord& record, Step step, const RomImage& input, const RomImage& before,
                const RomImage& after);

}  // namespace brimvale
