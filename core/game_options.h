#pragma once

#include <cstdint>

namespace brimvale {

// The 25 switches and the colour that one generation runs with, named as the
// parameters of generateGame.
struct GameOptions {
    bool shuffleStages = false;
    bool shuffleForts = false;
    bool shuffleCastles = false;
    bool shuffleHammerItems = false;
    bool shuffleToadItems = false;
    bool shuffleNGame = false;
    bool shuffleWarpZones = false;
    bool shuffleCastleItems = false;
    bool randomHammerBros = false;
    bool randomKoopaKidHP = false;
    bool koopaQuake = false;
    bool lostLevels = false;
    bool removeAutos = false;
    bool changeEnemies = false;
    bool nGamePrizes = false;
    bool musicChange = false;
    bool pipeSwap = false;
    bool koopaShipNoScroll = false;
    std::int32_t tunicColor = 0;
    bool worldOrder = false;
    bool warpless = false;
    bool anchorSwap = false;
    bool hammerLocks = false;
    bool shuffleShips = false;
    bool randomizeItemBlocks = false;
    bool hammerLevel = false;

    bool operator==(const GameOptions&) const = default;
};

// Every switch on, as the benchmarks and the worst-case figures use it.
GameOptions allOptionsOn(std::int32_t tunicColor = 10);

}  // namespace brimvale
