#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <span>
#include <vector>

#include "core/rom_image.h"
#include "steps/levels/bonus_worlds.h"
#include "steps/levels/level_decisions.h"

namespace brimvale::levels {

// --- the level sets ------------------------------------------------------------

// Map tiles of each kind of spot; the first value picks the set's own rules.
inline constexpr std::array<int, 13> kRegularStageTiles{0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09,
                                                        0x0A, 0x0B, 0x0C, 0x68, 0x69, 0xE6};
inline constexpr std::array<int, 2> kFortressTiles{0x67, 0xEB};
inline constexpr std::array<int, 1> kCastleTiles{0xC9};
inline constexpr std::array<int, 2> kToadHouseTiles{0x50, 0xE0};

inline constexpr int kRegularStageSet = 0x03;
inline constexpr int kFortressSet = 0x67;
inline constexpr int kCastleSet = 0xC9;

// With the World 8 ships switch, these World 8 entries join a set whatever
// their spot tile: the tank-side stage joins the regular stages, the three
// ships the fortresses.
inline constexpr int kWorld8 = 8;
inline constexpr std::array<int, 1> kWorld8ForcedStages{5};
inline constexpr std::array<int, 3> kWorld8Ships{7, 10, 36};

// --- the rules -------------------------------------------------------------------

// Levels that must stand in a world with a given bonus area, by home world
// and home tile.
struct BonusPairing {
    int homeWorld;
    int homeTile;
    int bonusWorld;
};
// clang-format off
inline constexpr std::array<BonusPairing, 11> kBonusPairings{{
    {3, 0x0B, 3}, {3, 0x07, 3}, {4, 0x67, 4}, {5, 0x04, 5}, {5, 0x07, 5}, {6, 0x05, 6},
    {6, 0x0B, 6}, {6, 0x0C, 6}, {7, 0x0A, 7}, {7, 0x67, 7}, {8, 0x03, 8},
}};
// clang-format on

// Slot numbers (catalogue positions) closed to World 1's levels; the pipe
// switch closes five more.
inline constexpr std::array<int, 5> kWorld1Closed{4, 8, 10, 14, 16};
inline constexpr std::array<int, 5> kWorld1ClosedWithPipes{2, 3, 11, 13, 15};

// --- the fortress locks --------------------------------------------------------

// Lock byte (in a fortress's enemy data; its high nibble is the lock that
// finishing the fortress opens) and lock number, one row per fortress slot.
// The byte moves with the level, the number stays with the spot.
struct FortressLock {
    std::int64_t lockByte;
    int lockNumber;
};
// clang-format off
inline constexpr std::array<FortressLock, 14> kFortressLocks{{
    {0xD35F, 1}, {0xD262, 1}, {0xD3D3, 1}, {0xD3A1, 2}, {0xD536, 2}, {0xD55F, 1}, {0xD40F, 1},
    {0xD2C7, 2}, {0xD4E1, 1}, {0xCAE1, 2}, {0xD4B0, 3}, {0xD4FA, 1}, {0xD47E, 2}, {0xD597, 3},
}};
// clang-format on
inline constexpr std::array<FortressLock, 17> kFortressLocksWithShips{{
    {0xD35F, 1},
    {0xD262, 1},
    {0xD3D3, 1},
    {0xD3A1, 2},
    {0xD536, 2},
    {0xD55F, 1},
    {0xD40F, 1},
    {0xD2C7, 2},
    {0xD4E1, 1},
    {0xCAE1, 2},
    {0xD4B0, 3},
    {0xD4FA, 1},
    {0xD47E, 2},
    {0xDA32, 1},
    {0xDA37, 2},
    {0xD597, 3},
    {0xDA2D, 4},
}};

// --- the lost levels ---------------------------------------------------------------

// Eight levels on no map spot. They stand in "world 11" of the catalogue, and
// their spot and home tile is their number + 2.
inline constexpr int kLostWorld = 11;
struct LostLevel {
    int number;
    int tileset;
    std::uint8_t enemyLow, enemyHigh;
    std::uint8_t layoutLow, layoutHigh;
};
// clang-format off
inline constexpr std::array<LostLevel, 8> kLostLevels{{
    {1, 1, 0xAB, 0xC1, 0x4C, 0xA7},
    {2, 1, 0x21, 0xC2, 0xAC, 0xA9},
    {3, 3, 0xDC, 0xC6, 0xDD, 0xB0},
    {4, 3, 0x06, 0xC0, 0x42, 0xB4},
    {6, 12, 0xE5, 0xCB, 0xBF, 0xB2},
    {7, 12, 0xA0, 0xCC, 0xBA, 0xB7},
    {8, 8, 0x06, 0xC0, 0x18, 0xAF},
    {9, 13, 0xBD, 0xCE, 0xA9, 0xAC},
}};
// clang-format on

// Bytes the game needs once the lost levels can be reached, written each time
// they are added.
struct LostLevelBytes {
    std::int64_t offset;
    std::array<std::uint8_t, 4> bytes;
    std::size_t length;
};
// clang-format off
inline constexpr std::array<LostLevelBytes, 10> kLostLevelBytes{{
    {0x22F05, {0x1A}, 1},
    {0x22F08, {0x19}, 1},
    {0x22F0B, {0x1A}, 1},
    {0x22F0F, {0x9F}, 1},
    {0x1E9BC, {0x48, 0xBE, 0x84, 0xC5}, 4},
    {0x1E9E5, {0x71, 0x80}, 2},
    {0x24F28, {0x32, 0xB3, 0xD8, 0xC3}, 4},
    {0x24F2E, {0xB1}, 1},
    {0x25067, {0x53, 0x32}, 2},
    {0x26DB8, {0x63, 0x20}, 2},
}};
// clang-format on

// --- the shuffle ---------------------------------------------------------------------

// Rejected draws one attempt may make before it starts again from a fresh seed.
inline constexpr int kRejectedDrawLimit = 100000;
// Fresh starts before a set is given up as impossible to shuffle. The
// synthetic images never need more than a handful; see the level shuffle
// benchmark.
inline constexpr int kRestartLimit = 100;

// The bonus world every world has before the bonus areas are dealt, used when
// fortresses are shuffled without the regular stages.
std::span<const std::int32_t> bonusWorldsOrStarting(const std::vector<std::int32_t>& bonusWorlds);

struct LevelSetOutcome {
    std::vector<int> permutation;            // entry s: the slot whose level now stands in s
    std::vector<std::int64_t> attemptSeeds;  // the seed of every attempt, the given one first
    std::uint64_t draws = 0;                 // draws of all attempts together
    LevelSetDecisions decisions;             // where every level of the set went
    int restarts() const { return static_cast<int>(attemptSeeds.size()) - 1; }
};

// One level set shuffled on the image, as the generator's shuffleLevelSet
// does it, with what it took. bonusWorlds has one entry per world 1 to 8.
// Throws GenerationError when the set cannot be shuffled.
LevelSetOutcome shuffleLevelSetOn(RomImage& image, std::int64_t seed, const std::vector<int>& tilesToShuffle,
                                  bool lostLevels, bool shufflePipes, bool shuffleShips,
                                  std::span<const std::int32_t> bonusWorlds, std::ostream& log);

// Which level sets the level shuffle step runs, and with what, in the step's
// own terms (the generator chooses them from the options).
struct LevelSets {
    bool regularStages = false;  // with the bonus areas before them
    bool fortresses = false;     // with their locks
    bool castles = false;        // with their airships
    bool toadHouses = false;
    bool lostLevelsJoin = false;  // the lost levels join the regular stages
    bool pipeRule = false;        // fortresses keep the pipe network reachable
    bool shipsJoin = false;       // the World 8 ships join stages and fortresses

    bool operator==(const LevelSets&) const = default;
};
inline constexpr LevelSets kEveryLevelSet{true, true, true, true, true, true, true};

// The level shuffle step, on the sets chosen: bonus areas, then regular stages, fortresses,
// castles and Toad houses, each with its own draw, each seeing what the one
// before left. Writes its summary into the state's debug log as it stands
// (the caller opens and closes it). Returns what every set decided; the
// restarts all sets needed together are restarts(decisions).
LevelShuffleDecisions shuffleLevels(RomImage& image, std::int64_t seed, const LevelSets& sets,
                                    LevelShuffleState& state);

// The fresh starts all sets of a level shuffle needed together.
int restarts(const LevelShuffleDecisions& decisions);

}  // namespace brimvale::levels
