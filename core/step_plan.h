#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/game_options.h"

namespace brimvale {

// The steps of a generation, in the order they run.
enum class Step {
    changeMarioPalette,
    removeShipAutoscrollers,
    shuffleLevels,
    randomizeHammerSpots,
    shuffleHammerBrosItems,
    shuffleNGame,
    randomizeWhistleWorlds,
    randomizeCastleItems,
    randomizeHammerBros,
    randomizeKoopaKidHP,
    swapKoopaKidEarthquakes,
    removeAutoscrollers,
    randomizeEnemies,
    randomizeNGamePrizes,
    randomizeMusic,
    randomizeOverworldPipes,
    shuffleWorldOrder,
    randomizePrincessLetters,
    reassignAnchor,
    hammerTheLocks,
    makeWarpless,
    randomizeItemBlocks,
};

// Where a step's seed comes from.
enum class SeedSource { masterDraw, playersSeed, none };

struct StepRule {
    Step step;
    std::string_view name;
    bool GameOptions::*enabledBy;  // nullptr: the step always runs
    SeedSource source;
};

// The step table: order, condition and seed source of every step.
// clang-format off
inline constexpr std::array<StepRule, 22> kStepTable{{
    {Step::changeMarioPalette, "changeMarioPalette", nullptr, SeedSource::masterDraw},
    {Step::removeShipAutoscrollers, "removeShipAutoscrollers", &GameOptions::koopaShipNoScroll, SeedSource::none},
    {Step::shuffleLevels, "shuffleLevels", nullptr, SeedSource::masterDraw},
    {Step::randomizeHammerSpots, "randomizeHammerSpots", &GameOptions::hammerLevel, SeedSource::masterDraw},
    {Step::shuffleHammerBrosItems, "shuffleHammerBrosItems", &GameOptions::shuffleHammerItems, SeedSource::masterDraw},
    {Step::shuffleNGame, "shuffleNGame", &GameOptions::shuffleNGame, SeedSource::masterDraw},
    {Step::randomizeWhistleWorlds, "randomizeWhistleWorlds", &GameOptions::shuffleWarpZones, SeedSource::masterDraw},
    {Step::randomizeCastleItems, "randomizeCastleItems", &GameOptions::shuffleCastleItems, SeedSource::masterDraw},
    {Step::randomizeHammerBros, "randomizeHammerBros", &GameOptions::randomHammerBros, SeedSource::masterDraw},
    {Step::randomizeKoopaKidHP, "randomizeKoopaKidHP", &GameOptions::randomKoopaKidHP, SeedSource::masterDraw},
    {Step::swapKoopaKidEarthquakes, "swapKoopaKidEarthquakes", &GameOptions::koopaQuake, SeedSource::masterDraw},
    {Step::removeAutoscrollers, "removeAutoscrollers", &GameOptions::removeAutos, SeedSource::none},
    {Step::randomizeEnemies, "randomizeEnemies", &GameOptions::changeEnemies, SeedSource::masterDraw},
    {Step::randomizeNGamePrizes, "randomizeNGamePrizes", &GameOptions::nGamePrizes, SeedSource::masterDraw},
    {Step::randomizeMusic, "randomizeMusic", &GameOptions::musicChange, SeedSource::playersSeed},
    {Step::randomizeOverworldPipes, "randomizeOverworldPipes", &GameOptions::pipeSwap, SeedSource::masterDraw},
    {Step::shuffleWorldOrder, "shuffleWorldOrder", &GameOptions::worldOrder, SeedSource::masterDraw},
    {Step::randomizePrincessLetters, "randomizePrincessLetters", nullptr, SeedSource::masterDraw},
    {Step::reassignAnchor, "reassignAnchor", &GameOptions::anchorSwap, SeedSource::masterDraw},
    {Step::hammerTheLocks, "hammerTheLocks", &GameOptions::hammerLocks, SeedSource::none},
    {Step::makeWarpless, "makeWarpless", &GameOptions::warpless, SeedSource::playersSeed},
    {Step::randomizeItemBlocks, "randomizeItemBlocks", &GameOptions::randomizeItemBlocks, SeedSource::masterDraw},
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
