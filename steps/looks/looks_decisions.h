#pragma once

#include <cstdint>
#include <vector>

#include "core/step_id.h"

// What the looks steps decided, as plain values.

namespace brimvale::looks {

// Mario's colour: its place in the colour list and the NES colour number.
struct PaletteDecisions {
    int choice = 0;
    std::uint8_t colour = 0;
};

// The music code each stage header got, in the order of the header table
// (a header listed twice shows twice; the last one stays in the image).
struct StageMusicChoice {
    std::int64_t header = 0;
    std::uint8_t music = 0;
};
struct MusicDecisions {
    std::vector<StageMusicChoice> stages;
    std::uint64_t draws = 0;
};

}  // namespace brimvale::looks

namespace brimvale {
class GameNaming;
struct PlayedGame;
struct StepStory;
}  // namespace brimvale

namespace brimvale::looks {

StepStory describe(const PaletteDecisions& d, const GameNaming& names);
void applyTo(const PaletteDecisions& d, PlayedGame& game, Step by);
StepStory describe(const MusicDecisions& d, const GameNaming& names);
void applyTo(const MusicDecisions& d, PlayedGame& game, Step by);

}  // namespace brimvale::looks
