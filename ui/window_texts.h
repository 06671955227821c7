#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "core/version.h"
#include "ui/flags_code.h"

namespace brimvale::window {

// The texts and places of the window's controls, without any toolkit: the
// window lays itself out from them and the browser page shows the same
// captions and tool tips. Places are in the window's units (a 9 x 20 font).

// The title bar: the program's name and the title version.
inline constexpr std::string_view kTitle = "Brimvale Randomizer v1.1.1";
static_assert(kTitle.ends_with(kTitleVersion), "the title shows the title version of core/version.h");

inline constexpr std::string_view kFileLabel = "Select ROM";
inline constexpr std::string_view kSeedLabel = "Seed";
inline constexpr std::string_view kColourLabel = "Mario Color";
inline constexpr std::string_view kFlagsLabel = "Flags";

inline constexpr std::string_view kSelectRomButton = "Select ROM";
inline constexpr std::string_view kNewSeedButton = "New Seed";
inline constexpr std::string_view kGenerateButton = "Generate";
inline constexpr std::string_view kTournamentButton = "Tournament";
inline constexpr std::string_view kFeedbackButton = "Feedback";
inline constexpr std::string_view kCheckForUpdatesButton = "Check for Updates";

inline constexpr std::string_view kColourToolTip = "The color for Mario's sprite";
inline constexpr std::string_view kTournamentToolTip =
    "Clicking this will set the flags as will be seen in the Brimvale Randomizer tournament.";

// The music switch is the one check box outside the flags code.
inline constexpr std::string_view kMusicBox = "changeMusic";
inline constexpr std::string_view kMusicCaption = "Randomize Music";

// The spoiler log box stands outside the flags code too, below the music box
// on the Miscellaneous page; the settings file keeps it on a line of its own.
inline constexpr std::string_view kSpoilerBox = "writeSpoiler";
inline constexpr std::string_view kSpoilerCaption = "Write spoiler log";
inline constexpr std::string_view kSpoilerToolTip =
    "If selected, a spoiler log of every decision is written beside the output (.spoiler.txt and "
    ".spoiler.json).  Races are run without it.";
inline constexpr int kSpoilerPage = 3;
inline constexpr int kSpoilerX = 9;
inline constexpr int kSpoilerY = 45;

struct PageInfo {
    std::string_view name;
    std::string_view title;
};

// The option pages, in the order the tabs show them.
// clang-format off
inline constexpr std::array<PageInfo, 4> kPages{{
    {"tabPage1", "Stages"}, {"tabPage2", "Enemies"}, {"tabPage4", "Items"}, {"tabPage3", "Miscellaneous"}}};

// The check boxes of the four pages, each standing for one switch of the
// flags code or, for the one without, the music switch.
struct BoxPlace {
    std::optional<Switch> stands;  // nothing: the music box
    int page;  // 0 Stages, 1 Enemies, 2 Items, 3 Miscellaneous
    int x;
    int y;
    int tabIndex;
    std::string_view toolTip;
};
// clang-format on

// The boxes of a page stand in two columns; the second starts here (at 264
// or 280 units, the first at 9 to 17).
inline constexpr int kSecondColumnX = 200;

// clang-format off
inline constexpr std::array<BoxPlace, 25> kBoxPlaces{{
    {Switch::shuffleRegularStages, 0, 10, 11, 0,
     "If selected, regular stages (numbered stages, desert) in worlds 1-7 will be shuffled."},
    {Switch::lostLevels, 0, 10, 46, 11,
     "If selected, eight \"lost Levels\" will be shuffled in (possibly replacing 8 other levels from the game)"},
    {Switch::shuffleFortresses, 0, 10, 82, 1, "If selected, fortress stages in worlds 1-7 will be shuffled."},
    {Switch::shuffleWorld8Ships, 0, 10, 117, 19,
     "If selected, the world 8 ships (boat, air force, super tank) will be shuffled with the fortresses."},
    {Switch::shuffleCastles, 0, 10, 152, 2, "If selected, castle/airship stages will be shuffled."},
    {Switch::hammerLevels, 0, 10, 186, 20,
     "If selected, the hammer bros level terrain will be randomized to be from any world."},
    {Switch::removeAutos, 0, 264, 11, 12,
     "If selected, auto-scroller status will be removed from 1-4, 3-6, 5-6, 6-2, 6-7, 7-4, & World 8 "
     "tanks/ship/boat"},
    {Switch::removeShipAutoscrollers, 0, 264, 46, 17,
     "If selected, autoscrollers are removed from the Koopa ships.  Note that this disables the ability for "
     "the ships to fly away if you die."},
    {Switch::pipeSwaps, 0, 264, 82, 16,
     "If selected, pipes on the overworld will be swapped on where you end up.  Good luck in levels 7-8!"},
    {Switch::shuffleWorldOrder, 0, 264, 117, 6,
     "If selected, the worlds may come up in a different order (note:  world 8 will always be last)"},
    {Switch::shuffleWarpZones, 0, 264, 152, 18,
     "If selected, the pipes in the Warp Zones will take you to different worlds.  (Note:  numbers do not "
     "reflect where they'll take you)"},
    {Switch::randomizeEnemies, 1, 9, 9, 13,
     "If selected, enemies in stages will be randomized.  May not actually change all enemies."},
    {Switch::koopaQuake, 1, 9, 45, 10,
     "If selected, two random koopa kid jumps will cause earthquakes (normally Roy/Ludwig)"},
    {Switch::koopaKidHP, 1, 9, 80, 9,
     "If selected, the number of stomps to kill a Koopa Kid will be between 1 and 5, inclusive.  This could "
     "be different for each Koopa Kid."},
    {Switch::hammerBros, 1, 9, 115, 8,
     "If selected, the hammer brothers will be randomized on the world map (so for example, you may walk into "
     "a fight and find a sumo or hammer bro)."},
    {Switch::shuffleNGame, 2, 17, 23, 5,
     "If selected, the cards in the N game will be shuffled, resulting in known patterns possibly being "
     "wrong."},
    {Switch::randomizeNGamePrizes, 2, 17, 57, 14,
     "If selected, the prizes you get from the N game will be shuffled (note that this does not necessarily "
     "match the items you receive... working on that)."},
    {Switch::shuffleCastleItems, 2, 17, 91, 7,
     "If selected, the items given to you by the Princess will be randomized."},
    {Switch::anchorSwap, 2, 17, 125, 21,
     "If selected, the function of anchors will be changed to a random other item (same for all anchors on a "
     "seed)"},
    {Switch::randomizeItemBlocks, 2, 17, 159, 22, "If selected, the contents of power-up blocks will be randomized."},
    {Switch::warpless, 2, 280, 23, 19,
     "If selected, warp whistles will be removed from the game item pools, and replaced by random items."},
    {Switch::shuffleHammerBrosItems, 2, 280, 57, 4,
     "If selected, the items found in chests in stages (hammer bros/3-7/5-1/plants/8-tank 1) will be "
     "shuffled."},
    {Switch::shuffleToadHouses, 2, 280, 91, 3,
     "If selected, the Toad item houses will be shuffled, resulting in different items being available."},
    {Switch::hammerLocks, 2, 280, 125, 20,
     "If selected, the hammer can be used to break fortress locks on the overworld, instead of beating "},
    {std::nullopt, 3, 9, 9, 15, "If selected, stage music will be randomized."},
}};
// clang-format on

// Every switch has exactly one box, and one box is the music box.
constexpr bool everySwitchHasOneBox() {
    std::array<int, kSwitchCount> boxes{};
    int musicBoxes = 0;
    for (const auto& box : kBoxPlaces) {
        if (box.stands) {
            ++boxes[static_cast<std::size_t>(*box.stands)];
        } else {
            ++musicBoxes;
        }
    }
    for (const int count : boxes) {
        if (count != 1) {
            return false;
        }
    }
    return musicBoxes == 1;
}
static_assert(everySwitchHasOneBox());

// The name the window gives a box: its switch's name, or the music box's.
constexpr std::string_view boxName(const BoxPlace& box) {
    return box.stands ? kSwitches[static_cast<std::size_t>(*box.stands)].name : kMusicBox;
}

// The caption of a box: its switch's caption, or the music switch's.
constexpr std::string_view boxCaption(const BoxPlace& box) {
    return box.stands ? kSwitches[static_cast<std::size_t>(*box.stands)].caption : kMusicCaption;
}

}  // namespace brimvale::window
