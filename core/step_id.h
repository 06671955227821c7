/*
 * Names the generation steps in the order they run, with kStepCount giving how many there are.
 */
#pragma once

#include <cstddef>

namespace brimvale {

// The steps of a generation, in the order they run.
enum class Step {
    // Values run from 0 to 21 as listed, so each value is the step's position in the run.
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
// Kept equal to the 22 enumerators above by hand.
inline constexpr std::size_t kStepCount = 22;

}  // namespace brimvale
