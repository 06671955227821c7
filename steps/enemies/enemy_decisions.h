#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/step_id.h"

// What the enemy steps decided, as plain values.

namespace brimvale::enemies {

// One object record whose code changed: its file offset, the code it had
// when the step began and the one it has now.
struct RecordChange {
    std::int64_t at = 0;
    std::uint8_t was = 0;
    std::uint8_t now = 0;
};

// An object list and the records the step changed in it: their codes, and
// the column and row bytes it moved or wrote (the inserted record's, and
// rows shifted up by one). Lists overlap, and some records hold an item in
// their column or row byte (the stage chests), so those bytes say what the
// game now holds there.
struct EnemyListChanges {
    std::int64_t listStart = 0;  // the file offset of the list's leading byte
    std::uint16_t enemyPointer = 0;
    std::vector<RecordChange> records;
    std::vector<RecordChange> positions;
};

struct EnemyDecisions {
    std::vector<EnemyListChanges> lists;
};

// The stomps each Koopa Kid of Worlds 1 to 7 takes.
struct KoopaKidHpDecisions {
    std::array<int, 7> stomps{};
};

// The two worlds (1 to 7) whose Koopa Kid shakes the ground.
struct EarthquakeDecisions {
    std::array<int, 2> worlds{};
};

}  // namespace brimvale::enemies

namespace brimvale {
class GameNaming;
struct PlayedGame;
struct StepStory;
}  // namespace brimvale

namespace brimvale::enemies {

StepStory describe(const EnemyDecisions& d, const GameNaming& names);
void applyTo(const EnemyDecisions& d, PlayedGame& game, Step by);
StepStory describe(const KoopaKidHpDecisions& d, const GameNaming& names);
void applyTo(const KoopaKidHpDecisions& d, PlayedGame& game, Step by);
StepStory describe(const EarthquakeDecisions& d, const GameNaming& names);
void applyTo(const EarthquakeDecisions& d, PlayedGame& game, Step by);

}  // namespace brimvale::enemies
