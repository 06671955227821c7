#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/step_id.h"

// What the item steps decided, as plain values.

namespace brimvale::items {

// The kinds of place an item step writes an item into.
enum class ItemPlace : std::uint8_t {
    hammerBros,   // the item of a map Hammer Bros (or other map object)
    stageChest,   // one of the four chests inside stages
    castleGift,   // the Princess's gift of a world
    whistleSpot,  // a place the game itself hides a Warp Whistle
};

// An item byte a step wrote: its file offset, what kind of place it is, the
// place's index among its kind (0-based) and the item code.
struct PlacedItem {
    std::int64_t offset = 0;
    ItemPlace place = ItemPlace::hammerBros;
    int index = 0;
    std::uint8_t item = 0;
};

// The chest step: every place it drew for, the map Hammer Bros items first,
// then the four stage chests in the order they were filled.
struct ChestDecisions {
    std::vector<PlacedItem> places;
};

// The castle-item step: the gift of Worlds 1 to 7.
struct CastleItemDecisions {
    std::array<std::uint8_t, 7> gifts{};
};

// The warpless step: every whistle it took out and the item in its place.
struct WarplessDecisions {
    std::vector<PlacedItem> replaced;
};

// The card game: the face (0 to 5) of each of the 18 cards, row by row, and
// the prize code of each face.
struct CardLayoutDecisions {
    std::array<std::uint8_t, 18> faces{};
};
struct CardPrizeDecisions {
    std::array<std::uint8_t, 6> prizes{};
};

// The item the anchor acts like.
struct AnchorDecisions {
    std::uint8_t item = 0;
};

// One stage's power-up blocks that got another kind: the stage header's file
// offset and how many changed in each block group.
struct StageBlockChanges {
    std::int64_t header = 0;
    int changed = 0;
    std::array<int, 4> byGroup{};
};
struct ItemBlockDecisions {
    std::vector<StageBlockChanges> stages;
};

}  // namespace brimvale::items

namespace brimvale {
class GameNaming;
struct PlayedGame;
struct StepStory;
}  // namespace brimvale

namespace brimvale::items {

StepStory describe(const ChestDecisions& d, const GameNaming& names);
void applyTo(const ChestDecisions& d, PlayedGame& game, Step by);
StepStory describe(const CastleItemDecisions& d, const GameNaming& names);
void applyTo(const CastleItemDecisions& d, PlayedGame& game, Step by);
StepStory describe(const WarplessDecisions& d, const GameNaming& names);
void applyTo(const WarplessDecisions& d, PlayedGame& game, Step by);
StepStory describe(const CardLayoutDecisions& d, const GameNaming& names);
void applyTo(const CardLayoutDecisions& d, PlayedGame& game, Step by);
StepStory describe(const CardPrizeDecisions& d, const GameNaming& names);
void applyTo(const CardPrizeDecisions& d, PlayedGame& game, Step by);
StepStory describe(const AnchorDecisions& d, const GameNaming& names);
void applyTo(const AnchorDecisions& d, PlayedGame& game, Step by);
StepStory describe(const ItemBlockDecisions& d, const GameNaming& names);
void applyTo(const ItemBlockDecisions& d, PlayedGame& game, Step by);

}  // namespace brimvale::items
