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
    std::string_view name;
    SeedSource source;
};

// The step table: order and seed source of every step. Which switch, if any,
// turns a step on is said by the switch's row in kOptionSwitches.
// clang-format off
inline constexpr std::array<StepRule, kStepCount> kStepTable{{
    {Step::changeMarioPalette, "changeMarioPalette", SeedSource::masterDraw},
    {Step::removeShipAutoscrollers, "removeShipAutoscrollers", SeedSource::none},
    {Step::shuffleLevels, "shuffleLevels", SeedSource::masterDraw},
    {Step::randomizeHammerSpots, "randomizeHammerSpots", SeedSource::masterDraw},
    {Step::shuffleHammerBrosItems, "shuffleHammerBrosItems", SeedSource::masterDraw},
    {Step::shuffleNGame, "shuffleNGame", SeedSource::masterDraw},
    {Step::randomizeWhistleWorlds, "randomizeWhistleWorlds", SeedSource::masterDraw},
    {Step::randomizeCastleItems, "randomizeCastleItems", SeedSource::masterDraw},
    {Step::randomizeHammerBros, "randomizeHammerBros", SeedSource::masterDraw},
    {Step::randomizeKoopaKidHP, "randomizeKoopaKidHP", SeedSource::masterDraw},
    {Step::swapKoopaKidEarthquakes, "swapKoopaKidEarthquakes", SeedSource::masterDraw},
    {Step::removeAutoscrollers, "removeAutoscrollers", SeedSource::none},
    {Step::randomizeEnemies, "randomizeEnemies", SeedSource::masterDraw},
    {Step::randomizeNGamePrizes, "randomizeNGamePrizes", SeedSource::masterDraw},
    {Step::randomizeMusic, "randomizeMusic", SeedSource::playersSeed},
    {Step::randomizeOverworldPipes, "randomizeOverworldPipes", SeedSource::masterDraw},
    {Step::shuffleWorldOrder, "shuffleWorldOrder", SeedSource::masterDraw},
    {Step::randomizePrincessLetters, "randomizePrincessLetters", SeedSource::masterDraw},
    {Step::reassignAnchor, "reassignAnchor", SeedSource::masterDraw},
    {Step::hammerTheLocks, "hammerTheLocks", SeedSource::none},
    {Step::makeWarpless, "makeWarpless", SeedSource::playersSeed},
    {Step::randomizeItemBlocks, "randomizeItemBlocks", SeedSource::masterDraw},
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

}  // namespace brimvale
