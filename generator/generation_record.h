#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/game_options.h"
#include "core/level_pointers.h"
#include "generator/step_plan.h"
#include "steps/enemies/enemy_decisions.h"
#include "steps/items/item_decisions.h"
#include "steps/levels/level_decisions.h"
#include "steps/looks/looks_decisions.h"
#include "steps/overworld/overworld_decisions.h"
#include "steps/text/text_decisions.h"

namespace brimvale {

// What one generation decided: the settings, the level pointers of the input
// image (for the names of levels), and what each step that ran returned, in
// step order. The generator fills it as the steps run; nothing in it is read
// back from the image, and it holds no image.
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

    // The level behind every entry of the input's world level tables, World
    // 1 to 8, looked up once as the generation starts.
    std::array<std::vector<LevelPointers>, 8> inputLevels;

    // The steps that ran, in order.
    std::vector<Step> steps;

    // What each step decided; a step that did not run left its value empty.
    std::optional<looks::PaletteDecisions> palette;
    bool shipAutoscrollRemoved = false;
    std::optional<levels::LevelShuffleDecisions> levelShuffle;
    std::optional<levels::HammerSpotDecisions> hammerSpots;
    std::optional<items::ChestDecisions> chests;
    std::optional<items::CardLayoutDecisions> cardLayout;
    std::optional<overworld::WarpDecisions> warps;
    std::optional<items::CastleItemDecisions> castleItems;
    std::optional<overworld::MapBrosDecisions> mapBros;
    std::optional<enemies::KoopaKidHpDecisions> koopaKidHp;
    std::optional<enemies::EarthquakeDecisions> earthquakes;
    bool autoscrollRemoved = false;
    std::optional<enemies::EnemyDecisions> enemies;
    std::optional<items::CardPrizeDecisions> cardPrizes;
    std::optional<looks::MusicDecisions> music;
    std::optional<overworld::PipeDecisions> pipes;
    std::optional<levels::WorldOrderDecisions> worldOrder;
    std::optional<text::LetterDecisions> letters;
    std::optional<items::AnchorDecisions> anchor;
    bool hammerLocks = false;
    std::optional<items::WarplessDecisions> warpless;
    std::optional<items::ItemBlockDecisions> itemBlocks;
};

// Where the level a map spot holds after the level shuffle came from: the
// input spot whose level it is, or a lost level.
struct LevelOrigin {
    levels::SpotRef from;
    int lostLevel = 0;  // 1 to 9 (no 5), or 0 for a level from a spot
    bool operator==(const LevelOrigin&) const = default;
};

// A spot whose level came from elsewhere (even when its pointers equal the
// ones it had).
struct LevelMove {
    levels::SpotRef spot;
    LevelOrigin origin;
};

// The true origin of every spot the level shuffle moved a level into, in
// table order, all sets of the shuffle taken together.
std::vector<LevelMove> levelMoves(const GenerationRecord& record);

// Each fortress lock byte the shuffle wrote, with the input spot of the
// fortress that owns it (when the record knows it).
struct LockRecord {
    std::int64_t lockByte = 0;
    int lockNumber = 0;
    std::optional<levels::SpotRef> owner;
};
std::vector<LockRecord> lockRecords(const GenerationRecord& record);

}  // namespace brimvale
