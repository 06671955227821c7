#pragma once

#include <array>
#include <string_view>

#include "core/step_id.h"

// What the letters step decided, as plain values.

namespace brimvale::text {

// A text placed from a pool: its 0-based number in the pool and the text as
// the pool holds it ('#' breaks rows).
struct PooledText {
    int pool = -1;
    std::string_view text;
};

// The six letters of the Princess, Bowser's letter and the king speech of
// Worlds 1 to 7, as the last round that fitted wrote them.
struct LetterDecisions {
    std::array<PooledText, 6> letters{};
    PooledText bowserLetter;
    std::array<PooledText, 7> kingSpeeches{};
    int rounds = 0;
};

}  // namespace brimvale::text

namespace brimvale {
class GameNaming;
struct PlayedGame;
struct StepStory;
}  // namespace brimvale

namespace brimvale::text {

StepStory describe(const LetterDecisions& d, const GameNaming& names);
void applyTo(const LetterDecisions& d, PlayedGame& game, Step by);

}  // namespace brimvale::text
