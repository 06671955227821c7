#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/game_options.h"

namespace brimvale {

// The 24 option switches that the flags code stands for, in bit order
// (bit 15 has no switch).
enum class Switch {
    lostLevels,
    koopaKidHP,
    hammerBros,
    shuffleCastleItems,
    shuffleWarpZones,
    shuffleToadHouses,
    shuffleNGame,
    shuffleHammerBrosItems,
    shuffleFortresses,
    shuffleCastles,
    shuffleRegularStages,
    koopaQuake,
    removeAutos,
    randomizeEnemies,
    randomizeNGamePrizes,
    pipeSwaps,
    removeShipAutoscrollers,
    shuffleWorldOrder,
    warpless,
    anchorSwap,
    hammerLocks,
    shuffleWorld8Ships,
    randomizeItemBlocks,
    hammerLevels,
};
inline constexpr std::size_t kSwitchCount = 24;

struct SwitchInfo {
    Switch id;
    std::string_view name;     // the check box
    int bit;                   // its bit in the code value
    std::string_view caption;  // the check box text
    bool GameOptions::*parameter;
};

// clang-format off
inline constexpr std::array<SwitchInfo, kSwitchCount> kSwitches{{
    {Switch::lostLevels, "lostLevels", 0, "Add Lost Levels", &GameOptions::lostLevels},
    {Switch::koopaKidHP, "koopaKidHP", 1, "Randomize Koopa Kid HP", &GameOptions::randomKoopaKidHP},
    {Switch::hammerBros, "hammerBros", 2, "Randomize Hammer Bros", &GameOptions::randomHammerBros},
    {Switch::shuffleCastleItems, "shuffleCastleItems", 3, "Randomize Castle Items", &GameOptions::shuffleCastleItems},
    {Switch::shuffleWarpZones, "shuffleWarpZones", 4, "Shuffle Warp Zones", &GameOptions::shuffleWarpZones},
    {Switch::shuffleToadHouses, "shuffleToadHouses", 5, "Shuffle Toad Houses", &GameOptions::shuffleToadItems},
    {Switch::shuffleNGame, "shuffleNGame", 6, "Shuffle N Game", &GameOptions::shuffleNGame},
    {Switch::shuffleHammerBrosItems, "shuffleHammerBrosItems", 7, "Shuffle chest Items", &GameOptions::shuffleHammerItems},
    {Switch::shuffleFortresses, "shuffleFortresses", 8, "Shuffle Fortresses", &GameOptions::shuffleForts},
    {Switch::shuffleCastles, "shuffleCastles", 9, "Shuffle Castles", &GameOptions::shuffleCastles},
    {Switch::shuffleRegularStages, "shuffleRegularStages", 10, "Shuffle Regular Stages", &GameOptions::shuffleStages},
    {Switch::koopaQuake, "koopaQuake", 11, "Randomize Koopa Earthquakes", &GameOptions::koopaQuake},
    {Switch::removeAutos, "removeAutos", 12, "Remove Some Autoscrollers", &GameOptions::removeAutos},
    {Switch::randomizeEnemies, "randomizeEnemies", 13, "Randomize Enemies", &GameOptions::changeEnemies},
    {Switch::randomizeNGamePrizes, "randomizeNGamePrizes", 14, "Randomize N Game Prizes", &GameOptions::nGamePrizes},
    {Switch::pipeSwaps, "pipeSwaps", 16, "Shuffle Overworld Pipes", &GameOptions::pipeSwap},
    {Switch::removeShipAutoscrollers, "removeShipAutoscrollers", 17, "Remove Ship Autoscrollers", &GameOptions::koopaShipNoScroll},
    {Switch::shuffleWorldOrder, "shuffleWorldOrder", 18, "Shuffle World Order", &GameOptions::worldOrder},
    {Switch::warpless, "warpless", 19, "Remove Warp Whistles", &GameOptions::warpless},
    {Switch::anchorSwap, "anchorSwap", 20, "Randomize Anchor Ability", &GameOptions::anchorSwap},
    {Switch::hammerLocks, "hammerLocks", 21, "Let Hammer Break Locks", &GameOptions::hammerLocks},
    {Switch::shuffleWorld8Ships, "shuffleWorld8Ships", 22, "Shuffle World 8 Ships", &GameOptions::shuffleShips},
    {Switch::randomizeItemBlocks, "randomizeItemBlocks", 23, "Randomize Item Blocks", &GameOptions::randomizeItemBlocks},
    {Switch::hammerLevels, "hammerLevels", 24, "Random Hammer Bros Levels", &GameOptions::hammerLevel},
}};
// clang-format on

// The table is in switch order, so a switch indexes its own row.
constexpr bool switchesInOrder() {
    for (std::size_t i = 0; i < kSwitches.size(); ++i) {
        if (static_cast<std::size_t>(kSwitches[i].id) != i) {
            return false;
        }
    }
    return true;
}
static_assert(switchesInOrder());

inline constexpr std::string_view kFlagDigits = "0123456789ABCDEFGHIJKLMN!PQRSTUVWXYZ";
inline constexpr std::string_view kTournamentFlags = "JYHGV";

// The code text of a code value: base 36, most significant digit first.
std::string encodeFlags(std::uint64_t value);
// The value a flags text decodes to: its first blank-separated token read
// digit by digit, wrapping around on overflow; no character is refused.
std::int64_t decodeFlagsValue(const std::string& text);

// The option switches with their ticked and enabled states, the music switch
// and the flags text, kept in step with each other the way the window's
// boxes are. The window binds its check boxes to it; the command line uses it
// to decode a code as a freshly started window would.
class FlagsCode {
public:
    FlagsCode();

    bool ticked(Switch s) const { return ticked_[index(s)]; }
    bool enabled(Switch s) const { return enabled_[index(s)]; }
    bool music() const { return music_; }
    const std::string& flagsText() const { return flagsText_; }
    bool flagsBoxFocused() const { return focused_; }

    // A switch's ticked state set from outside (the player clicking it).
    // Only a real change runs the switch's change handler.
    void setTicked(Switch s, bool value);
    void setMusic(bool value);
    // Text set into the flags box; raises the decoder only when it differs.
    void setFlagsText(const std::string& text);
    // The flags box gaining or losing the keyboard focus; losing it decodes.
    void setFlagsBoxFocused(bool focused);

    // Writes the code of the ticked switches into the flags text.
    void encodeSwitches();
    // Sets the flags text to the tournament code (and so its switches).
    void useTournamentFlags();

    // The switches as generateGame parameters, with music and colour.
    GameOptions options(std::int32_t tunicColor) const;

    // Called after every change of a ticked or enabled state or of the text.
    std::function<void()> onChange;

private:
    static std::size_t index(Switch s) { return static_cast<std::size_t>(s); }
    void change(Switch s, bool value);  // sets and runs the change handler
    void setEnabled(Switch s, bool value);
    void switchChanged(Switch s);
    // Ticks the switches as the flags text says, unless the player is still
    // editing it.
    void decodeFlagsText();
    void notify();

    std::array<bool, kSwitchCount> ticked_{};
    std::array<bool, kSwitchCount> enabled_{};
    bool music_ = false;
    bool focused_ = false;
    std::string flagsText_;
};

}  // namespace brimvale
