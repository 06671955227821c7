#pragma once

#include <array>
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

// The 25 switches in the order GameOptions lists them (generateGame's order),
// each under its own name, for whoever lists or sets them by name.
struct OptionSwitch {
    const char* name;
    bool GameOptions::*member;
};
// clang-format off
inline constexpr std::array<OptionSwitch, 25> kOptionSwitches{{
    {"shuffleStages", &GameOptions::shuffleStages},
    {"shuffleForts", &GameOptions::shuffleForts},
    {"shuffleCastles", &GameOptions::shuffleCastles},
    {"shuffleHammerItems", &GameOptions::shuffleHammerItems},
    {"shuffleToadItems", &GameOptions::shuffleToadItems},
    {"shuffleNGame", &GameOptions::shuffleNGame},
    {"shuffleWarpZones", &GameOptions::shuffleWarpZones},
    {"shuffleCastleItems", &GameOptions::shuffleCastleItems},
    {"randomHammerBros", &GameOptions::randomHammerBros},
    {"randomKoopaKidHP", &GameOptions::randomKoopaKidHP},
    {"koopaQuake", &GameOptions::koopaQuake},
    {"lostLevels", &GameOptions::lostLevels},
    {"removeAutos", &GameOptions::removeAutos},
    {"changeEnemies", &GameOptions::changeEnemies},
    {"nGamePrizes", &GameOptions::nGamePrizes},
    {"musicChange", &GameOptions::musicChange},
    {"pipeSwap", &GameOptions::pipeSwap},
    {"koopaShipNoScroll", &GameOptions::koopaShipNoScroll},
    {"worldOrder", &GameOptions::worldOrder},
    {"warpless", &GameOptions::warpless},
    {"anchorSwap", &GameOptions::anchorSwap},
    {"hammerLocks", &GameOptions::hammerLocks},
    {"shuffleShips", &GameOptions::shuffleShips},
    {"randomizeItemBlocks", &GameOptions::randomizeItemBlocks},
    {"hammerLevel", &GameOptions::hammerLevel},
}};
// clang-format on

// Every switch on, as the benchmarks and the worst-case figures use it.
GameOptions allOptionsOn(std::int32_t tunicColor = 10);

}  // namespace brimvale
