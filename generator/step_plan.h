#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/game_options.h"
#include "core/step_id.h"

namespace brimvale {

// Where a step's seed comes from.
enum class SeedSource { masterDraw, playersSeed, none };

struct StepRule {
    Step step;
    std::string_view name;   // the code's name, and the spoiler's key for tools
    std::string_view title;  // its name for people
    SeedSource source;
};

// The step table: order, names and seed source of every step. Which switch,
// if any, turns a step on is said by the switch's row in kOptionSwitches;
// what it decides is alternative `step` of StepDecisions
// (generator/generation_record.h).
// clang-format off
inline constexpr std::array<StepRule, kStepCount> kStepTable{{
    {Step::changeMarioPalette, "changeMarioPalette", "Mario's colour", SeedSource::masterDraw},
    {Step::removeShipAutoscrollers, "removeShipAutoscrollers", "Koopa ship autoscrolling", SeedSource::none},
    {Step::shuffleLevels, "shuffleLevels", "Level shuffle", SeedSource::masterDraw},
    {Step::randomizeHammerSpots, "randomizeHammerSpots", "Hammer Bros battle terrain", SeedSource::masterDraw},
    {Step::shuffleHammerBrosItems, "shuffleHammerBrosItems", "Chest items", SeedSource::masterDraw},
    {Step::shuffleNGame, "shuffleNGame", "Card layout", SeedSource::masterDraw},
    {Step::randomizeWhistleWorlds, "randomizeWhistleWorlds", "Warp zone pipes", SeedSource::masterDraw},
    {Step::randomizeCastleItems, "randomizeCastleItems", "Princess's gifts", SeedSource::masterDraw},
    {Step::randomizeHammerBros, "randomizeHammerBros", "Map Hammer Bros", SeedSource::masterDraw},
    {Step::randomizeKoopaKidHP, "randomizeKoopaKidHP", "Koopa Kid stomps", SeedSource::masterDraw},
    {Step::swapKoopaKidEarthquakes, "swapKoopaKidEarthquakes", "Koopa Kid earthquakes", SeedSource::masterDraw},
    {Step::removeAutoscrollers, "removeAutoscrollers", "Stage autoscrolling", SeedSource::none},
    {Step::randomizeEnemies, "randomizeEnemies", "Stage enemies", SeedSource::masterDraw},
    {Step::randomizeNGamePrizes, "randomizeNGamePrizes", "Card game prizes", SeedSource::masterDraw},
    {Step::randomizeMusic, "randomizeMusic", "Stage music", SeedSource::playersSeed},
    {Step::randomizeOverworldPipes, "randomizeOverworldPipes", "Overworld pipes", SeedSource::masterDraw},
    {Step::shuffleWorldOrder, "shuffleWorldOrder", "World order", SeedSource::masterDraw},
    {Step::randomizePrincessLetters, "randomizePrincessLetters", "Letters and king speeches", SeedSource::masterDraw},
    {Step::reassignAnchor, "reassignAnchor", "Anchor", SeedSource::masterDraw},
    {Step::hammerTheLocks, "hammerTheLocks", "Hammer breaks locks", SeedSource::none},
    {Step::makeWarpless, "makeWarpless", "Warp Whistles removed", SeedSource::playersSeed},
    {Step::randomizeItemBlocks, "randomizeItemBlocks", "Item blocks", SeedSource::masterDraw},
}};
// clang-format on

struct PlannedStep {
    Step step;
    std::int64_t seed;  // 0 for the steps that take none

    bool operator==(const PlannedStep&) const = default;
};

// The steps one generation runs, each with its step seed. The master
// generator is seeded with the player's seed, re-seeded with its own first
// draw, discards one draw, and then hands one draw to every enabled step
// that takes a master draw, in table order.
std::vector<PlannedStep> planSteps(std::int64_t playersSeed, const GameOptions& options);

std::string_view stepName(Step step);
std::string_view stepTitle(Step step);

}  // namespace brimvale
