#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/step_id.h"

// What the overworld steps decided, as plain values.

namespace brimvale::overworld {

// A map object whose kind the map Bros step changed: World 1 to 8, its slot
// (0 to 8) and the kind byte's file offset, with the kind it had and has.
struct MapObjectChange {
    int world = 0;
    int slot = 0;
    std::int64_t offset = 0;
    std::uint8_t was = 0;
    std::uint8_t now = 0;
};
struct MapBrosDecisions {
    std::vector<MapObjectChange> objects;
};

// One pipe end on the map.
struct PipeEndSpot {
    int screen = 0;
    int column = 0;
    int row = 0;
};
// A level table entry of a pipe's spot that took the enemy and layout
// pointers another pipe spot's entry had before the step (its tileset stays).
struct PipeLevelMove {
    int entry = 0;
    int from = 0;
};

// A world's pipe pairs as the pipe step left them, the pairings it drew
// before every end could be reached, and the levels behind the pipes that
// moved with their ends.
struct WorldPipePairs {
    int world = 0;  // 1 to 8
    int attempts = 0;
    std::vector<std::array<PipeEndSpot, 2>> pairs;
    std::vector<PipeLevelMove> levelMoves;
};
struct PipeDecisions {
    std::vector<WorldPipePairs> worlds;
};

// The world (1 to 8) each warp zone pipe leads to.
struct WarpDecisions {
    std::vector<int> destinations;
};

// The hammer-lock patch decides nothing but that it ran.
struct HammerLockDecisions {};

}  // namespace brimvale::overworld

namespace brimvale {
class GameNaming;
struct PlayedGame;
struct StepStory;
}  // namespace brimvale

namespace brimvale::overworld {

StepStory describe(const MapBrosDecisions& d, const GameNaming& names);
void applyTo(const MapBrosDecisions& d, PlayedGame& game, Step by);
StepStory describe(const PipeDecisions& d, const GameNaming& names);
void applyTo(const PipeDecisions& d, PlayedGame& game, Step by);
StepStory describe(const WarpDecisions& d, const GameNaming& names);
void applyTo(const WarpDecisions& d, PlayedGame& game, Step by);
StepStory describe(const HammerLockDecisions& d, const GameNaming& names);
void applyTo(const HammerLockDecisions& d, PlayedGame& game, Step by);

}  // namespace brimvale::overworld
