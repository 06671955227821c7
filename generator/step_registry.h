#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <utility>
#include <variant>

#include "core/game_options.h"
#include "core/rom_image.h"
#include "core/step_id.h"
#include "steps/enemies/koopa_kids.h"
#include "steps/enemies/stage_enemies.h"
#include "steps/items/anchor.h"
#include "steps/items/card_game.h"
#include "steps/items/chest_items.h"
#include "steps/items/item_blocks.h"
#include "steps/levels/autoscroll_patches.h"
#include "steps/levels/hammer_spots.h"
#include "steps/levels/level_shuffle.h"
#include "steps/levels/world_order.h"
#include "steps/looks/player_palette.h"
#include "steps/looks/stage_music.h"
#include "steps/overworld/map_hammer_bros.h"
#include "steps/overworld/pipe_network.h"
#include "steps/overworld/warp_zones.h"
#include "steps/text/letters.h"

// The steps of a generation, one row each: its id, its names, where its seed
// comes from, how it runs and what it decides. The order of the rows is the
// order the steps run in; which switch turns a step on is said by that
// switch's row in kOptionSwitches. The step table, the record's decision
// types and the generator's dispatch all derive from this one list.

namespace brimvale {

// Where a step's seed comes from.
enum class SeedSource { masterDraw, playersSeed, none };

// The level sets the level shuffle step runs for a generation's options.
levels::LevelSets levelSetsFor(const GameOptions& options);

// What a step's run is given: the image, its seed (0 for the steps that
// take none), the options, and the level shuffle's working lists.
struct StepRun {
    RomImage& image;
    std::int64_t seed;
    const GameOptions& options;
    levels::LevelShuffleState& levelShuffle;
};

template <Step Id, class Decisions>
struct StepRow {
    static constexpr Step step = Id;
    using DecisionsType = Decisions;
    std::string_view name;   // the code's name, and the spoiler's key for tools
    std::string_view title;  // its name for people
    SeedSource source;
    Decisions (*run)(StepRun&);
    bool writesDebugLog = false;  // the level shuffle's log is open while it runs
};

// clang-format off
inline constexpr auto kStepRegistry = std::tuple{
    StepRow<Step::changeMarioPalette, looks::PaletteDecisions>{
        "changeMarioPalette", "Mario's colour", SeedSource::masterDraw,
        [](StepRun& r) { return looks::changeMarioPalette(r.image, r.seed, r.options.tunicColor); }},
    StepRow<Step::removeShipAutoscrollers, levels::ShipAutoscrollDecisions>{
        "removeShipAutoscrollers", "Koopa ship autoscrolling", SeedSource::none,
        [](StepRun& r) { return levels::removeShipAutoscrollers(r.image); }},
    StepRow<Step::shuffleLevels, levels::LevelShuffleDecisions>{
        "shuffleLevels", "Level shuffle", SeedSource::masterDraw,
        [](StepRun& r) { return levels::shuffleLevels(r.image, r.seed, levelSetsFor(r.options), r.levelShuffle); },
        true},
    StepRow<Step::randomizeHammerSpots, levels::HammerSpotDecisions>{
        "randomizeHammerSpots", "Hammer Bros battle terrain", SeedSource::masterDraw,
        [](StepRun& r) { return levels::randomizeHammerSpots(r.image, r.seed); }},
    StepRow<Step::shuffleHammerBrosItems, items::ChestDecisions>{
        "shuffleHammerBrosItems", "Chest items", SeedSource::masterDraw,
        [](StepRun& r) { return items::shuffleHammerBrosItems(r.image, r.seed); }},
    StepRow<Step::shuffleNGame, items::CardLayoutDecisions>{
        "shuffleNGame", "Card layout", SeedSource::masterDraw,
        [](StepRun& r) { return items::shuffleNGame(r.image, r.seed); }},
    StepRow<Step::randomizeWhistleWorlds, overworld::WarpDecisions>{
        "randomizeWhistleWorlds", "Warp zone pipes", SeedSource::masterDraw,
        [](StepRun& r) { return overworld::randomizeWhistleWorlds(r.image, r.seed); }},
    StepRow<Step::randomizeCastleItems, items::CastleItemDecisions>{
        "randomizeCastleItems", "Princess's gifts", SeedSource::masterDraw,
        [](StepRun& r) { return items::randomizeCastleItems(r.image, r.seed); }},
    StepRow<Step::randomizeHammerBros, overworld::MapBrosDecisions>{
        "randomizeHammerBros", "Map Hammer Bros", SeedSource::masterDraw,
        [](StepRun& r) { return overworld::randomizeHammerBros(r.image, r.seed); }},
    StepRow<Step::randomizeKoopaKidHP, enemies::KoopaKidHpDecisions>{
        "randomizeKoopaKidHP", "Koopa Kid stomps", SeedSource::masterDraw,
        [](StepRun& r) { return enemies::randomizeKoopaKidHP(r.image, r.seed); }},
    StepRow<Step::swapKoopaKidEarthquakes, enemies::EarthquakeDecisions>{
        "swapKoopaKidEarthquakes", "Koopa Kid earthquakes", SeedSource::masterDraw,
        [](StepRun& r) { return enemies::swapKoopaKidEarthquakes(r.image, r.seed); }},
    StepRow<Step::removeAutoscrollers, levels::AutoscrollDecisions>{
        "removeAutoscrollers", "Stage autoscrolling", SeedSource::none,
        [](StepRun& r) { return levels::removeAutoscrollers(r.image); }},
    StepRow<Step::randomizeEnemies, enemies::EnemyDecisions>{
        "randomizeEnemies", "Stage enemies", SeedSource::masterDraw,
        [](StepRun& r) { return enemies::randomizeEnemies(r.image, r.seed); }},
    StepRow<Step::randomizeNGamePrizes, items::CardPrizeDecisions>{
        "randomizeNGamePrizes", "Card game prizes", SeedSource::masterDraw,
        [](StepRun& r) { return items::randomizeNGamePrizes(r.image, r.seed); }},
    StepRow<Step::randomizeMusic, looks::MusicDecisions>{
        "randomizeMusic", "Stage music", SeedSource::playersSeed,
        [](StepRun& r) { return looks::writeStageMusic(r.image, r.seed); }},
    StepRow<Step::randomizeOverworldPipes, overworld::PipeDecisions>{
        "randomizeOverworldPipes", "Overworld pipes", SeedSource::masterDraw,
        [](StepRun& r) { return std::move(overworld::shuffleOverworldPipes(r.image, r.seed).decisions); }},
    StepRow<Step::shuffleWorldOrder, levels::WorldOrderDecisions>{
        "shuffleWorldOrder", "World order", SeedSource::masterDraw,
        [](StepRun& r) { return levels::shuffleWorldOrder(r.image, r.seed); }},
    StepRow<Step::randomizePrincessLetters, text::LetterDecisions>{
        "randomizePrincessLetters", "Letters and king speeches", SeedSource::masterDraw,
        [](StepRun& r) { return text::randomizePrincessLetters(r.image, r.seed); }},
    StepRow<Step::reassignAnchor, items::AnchorDecisions>{
        "reassignAnchor", "Anchor", SeedSource::masterDraw,
        [](StepRun& r) { return items::reassignAnchor(r.image, r.seed); }},
    StepRow<Step::hammerTheLocks, overworld::HammerLockDecisions>{
        "hammerTheLocks", "Hammer breaks locks", SeedSource::none,
        [](StepRun& r) { return overworld::hammerTheLocks(r.image); }},
    StepRow<Step::makeWarpless, items::WarplessDecisions>{
        "makeWarpless", "Warp Whistles removed", SeedSource::playersSeed,
        [](StepRun& r) { return items::makeWarpless(r.image, r.seed); }},
    StepRow<Step::randomizeItemBlocks, items::ItemBlockDecisions>{
        "randomizeItemBlocks", "Item blocks", SeedSource::masterDraw,
        [](StepRun& r) { return items::randomizeItemBlocks(r.image, r.seed); }},
};
// clang-format on

inline constexpr std::size_t kRegisteredSteps = std::tuple_size_v<decltype(kStepRegistry)>;
static_assert(kRegisteredSteps == kStepCount, "one row per step");
static_assert([]<std::size_t... I>(std::index_sequence<I...>) {
    return ((static_cast<std::size_t>(std::tuple_element_t<I, decltype(kStepRegistry)>::step) == I) && ...);
}(std::make_index_sequence<kRegisteredSteps>{}), "row k is the row of Step k");

namespace detail {
template <class Rows>
struct DecisionsOfRows;
template <class... Rows>
struct DecisionsOfRows<std::tuple<Rows...>> {
    using type = std::variant<typename Rows::DecisionsType...>;
};
}  // namespace detail

// What one step decided: alternative k holds the decisions of Step k, so
// the entry says which step it is (stepOf). Each type tells itself
// (describe) and folds into the played game (applyTo) beside its step.
using StepDecisions = detail::DecisionsOfRows<std::remove_const_t<decltype(kStepRegistry)>>::type;

// Runs a step's row on the image and returns what it decided.
StepDecisions runRegisteredStep(Step step, StepRun& run);

// Whether the level shuffle's debug log is open while the step runs.
bool stepWritesDebugLog(Step step);

}  // namespace brimvale
