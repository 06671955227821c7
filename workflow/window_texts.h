#pragma once

#include <array>
#include <string_view>

#include "core/game_options.h"
#include "core/version.h"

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

// The drop-down beside the Tournament button: the presets of
// kPresets, each setting its flags code as typing it would.
inline constexpr std::string_view kPresetsPlaceholder = "Presets";
inline constexpr std::string_view kPresetsToolTip = "Sets the flags to one of these sets of switches.";

// The button that applies a received patch to the selected ROM, and the
// title of its file dialog.
inline constexpr std::string_view kApplyPatchButton = "Apply Patch";
inline constexpr std::string_view kApplyPatchToolTip =
    "Applies a .bps patch somebody sent to the selected ROM and writes the game beside it.";
inline constexpr std::string_view kSelectPatchTitle = "Select Patch";

// The buttons of today's game and of sealed race games, their tips, and
// what opening a race asks for.
inline constexpr std::string_view kTodayButton = "Today's Game";
inline constexpr std::string_view kTodayToolTip =
    "Sets today's game: the seed of today's date (UTC) with the Tournament flags, the same for everyone.";
inline constexpr std::string_view kRaceButton = "Race";
inline constexpr std::string_view kRaceToolTip =
    "Makes a sealed race game of the selected ROM with these flags: a race patch, the race card to post and "
    "the key to keep. Its seed and spoiler stay closed until the key opens it.";
inline constexpr std::string_view kOpenRaceButton = "Open Race";
inline constexpr std::string_view kOpenRaceToolTip =
    "Opens a sealed race game after the race: its key, checked against the race patch or the raced image, "
    "gives the seed, the link and the spoiler.";
inline constexpr std::string_view kSelectRaceTitle = "Select Race Patch or Raced Image";
inline constexpr std::string_view kKeyPrompt = "The race's key (as the organizer kept it):";

// The music switch's box is the one switch box outside the flags code.
inline constexpr std::string_view kMusicBox = optionSwitch(kSwitchOutsideCode).box;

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

// The option pages, in the order the tabs show them; each switch's row in
// kOptionSwitches says on which page and where its box stands.
// clang-format off
inline constexpr std::array<PageInfo, 4> kPages{{
    {"tabPage1", "Stages"}, {"tabPage2", "Enemies"}, {"tabPage4", "Items"}, {"tabPage3", "Miscellaneous"}}};
// clang-format on

// The boxes of a page stand in two columns; the second starts here (at 264
// or 280 units, the first at 9 to 17).
inline constexpr int kSecondColumnX = 200;

}  // namespace brimvale::window
