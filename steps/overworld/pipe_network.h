#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "core/random_source.h"
#include "core/rom_image.h"
#include "steps/overworld/overworld_decisions.h"

namespace brimvale {

// One end of an overworld pipe: its number within the world (fixed when the
// world's ends are loaded, never changed by a shuffle) and where it stands.
struct pipeInfo {
    std::int32_t id = 0;
    std::int32_t x = 0;       // map column
    std::int32_t y = 0;       // map row
    std::int32_t screen = 0;  // map screen
    std::int32_t extra = 0;   // fourth value, carried with its end

    bool operator==(const pipeInfo&) const = default;
};

// The ends of the last world the pipe step finished, in their new order:
// positions 2p and 2p + 1 form pipe pair p, written back into the p-th entry
// of the world's list. Only a mirror: the step works on a list of its own and
// copies it here at the end of each world, so no generation reads it. One
// per thread: a generation keeps it true for whoever reads it on its own
// thread, and generations on other threads (a survey's) never share it.
extern thread_local std::vector<pipeInfo> pipes;

}  // namespace brimvale

namespace brimvale::overworld {

// The game's pipe table: four parallel arrays of 24 entries; end A of an
// entry sits in the low nibbles, end B in the high nibbles.
inline constexpr std::int64_t kPipeScreens = 0x46AC;
inline constexpr std::int64_t kPipeColumns = kPipeScreens + 24;
inline constexpr std::int64_t kPipeRows = kPipeScreens + 48;
inline constexpr std::int64_t kPipeExtras = kPipeScreens + 72;
inline constexpr int kPipeEntriesUsed = 21;  // entries 21 to 23 are never touched

// The pipe table entries of each world (by world index), named by their
// offset in the screens array, in the order their ends are loaded.
std::span<const std::int64_t> worldPipeEntries(int world);

// Empties `pipes` and loads the ends of world index `world`: end A then end
// B of every entry of its list, numbered in load order.
void loadWorldPipes(const RomImage& image, int world);
std::vector<pipeInfo> worldPipeEnds(const RomImage& image, int world);

// The end the reachability search starts from. Worlds 4 and 8 start from
// end 1. World 7 starts from end 2, the strictest of its sixteen ends: no land
// link leaves it, so a pairing only passes when the pipes carry the search to
// every other part of the map. Of the pairings it accepts, 67 % let every end
// reach every other (32 % to 46 % for the other ends), so the accepted maps
// are the least likely to strand a player wherever they stand; it accepts
// 28 % of all pairings, about three and a half attempts per World 7.
inline constexpr int kWorld7StartEnd = 2;
int pipeStartEnd(int world);

// Whether every end of world index `world` can be reached from `startEnd`
// under the pairing `order` holds. Worlds other than 4, 7 and 8 (indexes 3, 6
// and 7) always pass. `order` must hold exactly that world's ends.
bool allPipesReachableFrom(int world, std::span<const pipeInfo> order, int startEnd);
bool allPipesReachable(int world, std::span<const pipeInfo> order);

// What one run of the pipe shuffle did: attempts per world index (0 for the
// worlds without pipes) and the draws it took, the discarded ones included.
struct PipeShuffleReport {
    std::array<int, 8> attempts{};
    std::uint64_t draws = 0;
    PipeDecisions decisions;  // the pairs of every world with pipes
};

// The whole overworld pipe step on an image: re-pairs the pipes of Worlds 3,
// 4, 6, 7 and 8, each world until every pipe end can be reached again; the
// pointers behind each pipe position stay with the position.
PipeShuffleReport shuffleOverworldPipes(RomImage& image, std::int64_t seed);

}  // namespace brimvale::overworld
