#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/step_id.h"

// What the level steps decided, as plain values: no image is needed to read
// them.

namespace brimvale::levels {

// A place in the world level tables: World 1 to 8 and the 0-based entry.
struct SpotRef {
    int world = 0;
    int entry = 0;
    bool operator==(const SpotRef&) const = default;
};

// Where the level a spot holds came from: the input spot whose level it is,
// a lost level, or a world's airship (which the Koopa ships' autoscroll patch
// puts on its castle spot before the castles are shuffled).
struct LevelOrigin {
    SpotRef from;
    int lostLevel = 0;  // 1 to 9 (no 5), or 0 for a level from a spot
    int airship = 0;    // 1 to 7: that world's airship; 0 otherwise
    bool operator==(const LevelOrigin&) const = default;

    // Whether it is the level the input had on `spot` itself.
    bool isOwnLevelOf(const SpotRef& spot) const { return lostLevel == 0 && airship == 0 && from == spot; }
};

// One spot of a shuffled set and the level it holds now: the level that
// stood on spot `from` when the set began, or lost level `lostLevel` (then
// `from` is unused).
struct LevelPlacement {
    SpotRef spot;
    SpotRef from;
    int lostLevel = 0;  // 1 to 9 (no 5); 0 for a level from a spot
};

// A fortress lock byte (a file offset inside a fortress's enemy data, which
// moves with the fortress) and the lock number written into it. `owner` is
// the spot whose level owned the byte when the set began.
struct LockWrite {
    std::int64_t lockByte = 0;
    int lockNumber = 0;
    SpotRef owner;
    bool ownerKnown = false;
};

// One level set of the shuffle: every spot it holds (unmoved ones included),
// the lock numbers it wrote (fortress set), the castle standing on each
// world's castle spot (castle set: 0 to 6), and the fresh starts it needed.
struct LevelSetDecisions {
    int firstTile = 0;  // picks the set: 0x03 stages, 0x67 fortresses, 0xC9 castles, 0x50 Toad houses
    std::vector<LevelPlacement> placements;
    std::vector<LockWrite> locks;
    std::vector<int> castleOrder;
    int restarts = 0;
};

// The level shuffle: the bonus area's home world dealt to each of Worlds 1 to
// 8 (empty when the regular stages were not shuffled), then each set in the
// order it ran.
struct LevelShuffleDecisions {
    std::vector<int> bonusWorlds;
    std::vector<LevelSetDecisions> sets;
};

// A Hammer Bros battle entry and the set-up it was given.
struct BattleSetupChoice {
    SpotRef spot;
    int tileset = 0;
    std::uint16_t enemyPointer = 0;
    std::uint16_t layoutPointer = 0;
};
struct HammerSpotDecisions {
    std::vector<BattleSetupChoice> battles;
};

// Worlds 1 to 8 in the order they are played.
struct WorldOrderDecisions {
    std::array<int, 8> order{};
};

// The Koopa ships' autoscroll patch puts each world's airship on its castle
// spot: the spot's new map row, and the airship's tileset and pointers.
struct ShipSpotWrite {
    SpotRef spot;
    int row = 0;
    int tileset = 0;
    std::uint16_t enemyPointer = 0;
    std::uint16_t layoutPointer = 0;
};
struct ShipAutoscrollDecisions {
    std::vector<ShipSpotWrite> castleSpots;
};
// The stages' autoscroll patch decides nothing but that it ran.
struct AutoscrollDecisions {};

}  // namespace brimvale::levels

namespace brimvale {
class GameNaming;
struct PlayedGame;
struct StepStory;
}  // namespace brimvale

namespace brimvale::levels {

// Each decision type tells itself (describe) and puts what it decided into
// the played game (applyTo), as the step `by`.
StepStory describe(const LevelShuffleDecisions& d, const GameNaming& names);
void applyTo(const LevelShuffleDecisions& d, PlayedGame& game, Step by);
StepStory describe(const HammerSpotDecisions& d, const GameNaming& names);
void applyTo(const HammerSpotDecisions& d, PlayedGame& game, Step by);
StepStory describe(const WorldOrderDecisions& d, const GameNaming& names);
void applyTo(const WorldOrderDecisions& d, PlayedGame& game, Step by);
StepStory describe(const ShipAutoscrollDecisions& d, const GameNaming& names);
void applyTo(const ShipAutoscrollDecisions& d, PlayedGame& game, Step by);
StepStory describe(const AutoscrollDecisions& d, const GameNaming& names);
void applyTo(const AutoscrollDecisions& d, PlayedGame& game, Step by);

}  // namespace brimvale::levels
