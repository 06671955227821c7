#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/step_id.h"

namespace brimvale {

// The 25 switches of a generation, in the order of generateGame's parameters
// (the colour comes between koopaShipNoScroll and worldOrder there). Each is
// declared once more below, as a member of GameOptions, and once as a row of
// kOptionSwitches; everything else about a switch is in its row.
enum class Switch : std::uint8_t {
    shuffleStages,
    shuffleForts,
    shuffleCastles,
    shuffleHammerItems,
    shuffleToadItems,
    shuffleNGame,
    shuffleWarpZones,
    shuffleCastleItems,
    randomHammerBros,
    randomKoopaKidHP,
    koopaQuake,
    lostLevels,
    removeAutos,
    changeEnemies,
    nGamePrizes,
    musicChange,
    pipeSwap,
    koopaShipNoScroll,
    worldOrder,
    warpless,
    anchorSwap,
    hammerLocks,
    shuffleShips,
    randomizeItemBlocks,
    hammerLevel,
};
inline constexpr std::size_t kSwitchCount = 25;

// The switches and the colour that one generation runs with, named as the
// parameters of generateGame.
struct GameOptions {
    bool shuffleStages = false;
    bool shuffleForts = false;
    bool shuffleCastles = false;
    bool shuffleHammerItems = false;
    bool shuffleToadItems = false;
    bool shuffleNGame = false;
    bool shuffleWarpZones = false;
    bool shuffleCastleItems = false;
    bool randomHammerBros = false;
    bool randomKoopaKidHP = false;
    bool koopaQuake = false;
    bool lostLevels = false;
    bool removeAutos = false;
    bool changeEnemies = false;
    bool nGamePrizes = false;
    bool musicChange = false;
    bool pipeSwap = false;
    bool koopaShipNoScroll = false;
    std::int32_t tunicColor = 0;
    bool worldOrder = false;
    bool warpless = false;
    bool anchorSwap = false;
    bool hammerLocks = false;
    bool shuffleShips = false;
    bool randomizeItemBlocks = false;
    bool hammerLevel = false;

    bool operator==(const GameOptions&) const = default;
};

// The settings of one game, as every medium carries them (a link's query,
// the settings file, a patch's metadata, the page's storage) and the door
// takes them: the seed and the flags as text (as a front end's boxes hold
// them: the door checks and reads both), the music switch outside the flags
// code, and the colour's place in the colour list.
struct GameSettings {
    std::string seed;
    std::string flags;
    bool music = false;
    std::int32_t colour = 0;

    bool operator==(const GameSettings&) const = default;
};

// Which parts of a game's settings a medium named; a part it did not name
// keeps its default in GameSettings.
struct NamedParts {
    bool seed = false;
    bool flags = false;
    bool music = false;
    bool colour = false;

    constexpr bool all() const { return seed && flags && music && colour; }
    bool operator==(const NamedParts&) const = default;
};

// A short constant list (at most N entries) for the rows of a table.
template <typename T, std::size_t N>
struct FewOf {
    std::array<T, N> items{};
    std::size_t count = 0;

    constexpr FewOf() = default;
    template <typename... Items>
    constexpr FewOf(Items... list) : items{list...}, count(sizeof...(Items)) {
        static_assert(sizeof...(Items) <= N);
    }
    constexpr const T* begin() const { return items.data(); }
    constexpr const T* end() const { return items.data() + count; }
    constexpr bool empty() const { return count == 0; }
    constexpr bool contains(T item) const {
        for (const T& i : *this) {
            if (i == item) return true;
        }
        return false;
    }
};

// Where a switch's check box stands in the window (and so on the page), in
// the window's units (a 9 x 20 font).
struct BoxPlace {
    int page;  // 0 Stages, 1 Enemies, 2 Items, 3 Miscellaneous
    int x;
    int y;
    int tabIndex;
};

inline constexpr int kNoBit = -1;

// One switch: what the code calls it, where the flags code keeps it, how the
// window and the page show it, when it may be changed and what it does.
struct OptionSwitch {
    Switch id;
    const char* name;           // generateGame's parameter; the spoiler log's key
    bool GameOptions::*member;  // the same, in GameOptions
    int bit;                    // its bit in the flags code value; kNoBit: not in the code
    std::string_view box;       // the name of its check box in the window and on the page
    std::string_view caption;   // the check box's text
    std::string_view toolTip;
    BoxPlace place;
    FewOf<Switch, 2> enabledWhile;  // enabled only while one of these is ticked (none: always)
    FewOf<Step, 2> turnsOn;         // the steps that run only when it is on
};

// clang-format off
inline constexpr std::array<OptionSwitch, kSwitchCount> kOptionSwitches{{
    {Switch::shuffleStages, "shuffleStages", &GameOptions::shuffleStages, 10,
     "shuffleRegularStages", "Shuffle Regular Stages",
     "If selected, regular stages (numbered stages, desert) in worlds 1-7 will be shuffled.",
     {0, 10, 11, 0}, {}, {}},
    {Switch::shuffleForts, "shuffleForts", &GameOptions::shuffleForts, 8,
     "shuffleFortresses", "Shuffle Fortresses",
     "If selected, fortress stages in worlds 1-7 will be shuffled.",
     {0, 10, 82, 1}, {}, {}},
    {Switch::shuffleCastles, "shuffleCastles", &GameOptions::shuffleCastles, 9,
     "shuffleCastles", "Shuffle Castles",
     "If selected, castle/airship stages will be shuffled.",
     {0, 10, 152, 2}, {}, {}},
    {Switch::shuffleHammerItems, "shuffleHammerItems", &GameOptions::shuffleHammerItems, 7,
     "shuffleHammerBrosItems", "Shuffle chest Items",
     "If selected, the items found in chests in stages (hammer bros/3-7/5-1/plants/8-tank 1) will be shuffled.",
     {2, 280, 57, 4}, {}, {Step::shuffleHammerBrosItems}},
    {Switch::shuffleToadItems, "shuffleToadItems", &GameOptions::shuffleToadItems, 5,
     "shuffleToadHouses", "Shuffle Toad Houses",
     "If selected, the Toad item houses will be shuffled, resulting in different items being available.",
     {2, 280, 91, 3}, {}, {}},
    {Switch::shuffleNGame, "shuffleNGame", &GameOptions::shuffleNGame, 6,
     "shuffleNGame", "Shuffle N Game",
     "If selected, the cards in the N game will be shuffled, resulting in known patterns possibly being wrong.",
     {2, 17, 23, 5}, {}, {Step::shuffleNGame}},
    {Switch::shuffleWarpZones, "shuffleWarpZones", &GameOptions::shuffleWarpZones, 4,
     "shuffleWarpZones", "Shuffle Warp Zones",
     "If selected, the pipes in the Warp Zones will take you to different worlds.  (Note:  numbers do not "
     "reflect where they'll take you)",
     {0, 264, 152, 18}, {}, {Step::randomizeWhistleWorlds}},
    {Switch::shuffleCastleItems, "shuffleCastleItems", &GameOptions::shuffleCastleItems, 3,
     "shuffleCastleItems", "Randomize Castle Items",
     "If selected, the items given to you by the Princess will be randomized.",
     {2, 17, 91, 7}, {}, {Step::randomizeCastleItems}},
    {Switch::randomHammerBros, "randomHammerBros", &GameOptions::randomHammerBros, 2,
     "hammerBros", "Randomize Hammer Bros",
     "If selected, the hammer brothers will be randomized on the world map (so for example, you may walk into "
     "a fight and find a sumo or hammer bro).",
     {1, 9, 115, 8}, {}, {Step::randomizeHammerBros}},
    {Switch::randomKoopaKidHP, "randomKoopaKidHP", &GameOptions::randomKoopaKidHP, 1,
     "koopaKidHP", "Randomize Koopa Kid HP",
     "If selected, the number of stomps to kill a Koopa Kid will be between 1 and 5, inclusive.  This could "
     "be different for each Koopa Kid.",
     {1, 9, 80, 9}, {}, {Step::randomizeKoopaKidHP}},
    {Switch::koopaQuake, "koopaQuake", &GameOptions::koopaQuake, 11,
     "koopaQuake", "Randomize Koopa Earthquakes",
     "If selected, two random koopa kid jumps will cause earthquakes (normally Roy/Ludwig)",
     {1, 9, 45, 10}, {}, {Step::swapKoopaKidEarthquakes}},
    {Switch::lostLevels, "lostLevels", &GameOptions::lostLevels, 0,
     "lostLevels", "Add Lost Levels",
     "If selected, eight \"lost Levels\" will be shuffled in (possibly replacing 8 other levels from the game)",
     {0, 10, 46, 11}, {Switch::shuffleStages}, {}},
    {Switch::removeAutos, "removeAutos", &GameOptions::removeAutos, 12,
     "removeAutos", "Remove Some Autoscrollers",
     "If selected, auto-scroller status will be removed from 1-4, 3-6, 5-6, 6-2, 6-7, 7-4, & World 8 "
     "tanks/ship/boat",
     {0, 264, 11, 12}, {}, {Step::removeAutoscrollers}},
    {Switch::changeEnemies, "changeEnemies", &GameOptions::changeEnemies, 13,
     "randomizeEnemies", "Randomize Enemies",
     "If selected, enemies in stages will be randomized.  May not actually change all enemies.",
     {1, 9, 9, 13}, {}, {Step::randomizeEnemies}},
    {Switch::nGamePrizes, "nGamePrizes", &GameOptions::nGamePrizes, 14,
     "randomizeNGamePrizes", "Randomize N Game Prizes",
     "If selected, the prizes you get from the N game will be shuffled (note that this does not necessarily "
     "match the items you receive... working on that).",
     {2, 17, 57, 14}, {}, {Step::randomizeNGamePrizes}},
    {Switch::musicChange, "musicChange", &GameOptions::musicChange, kNoBit,
     "changeMusic", "Randomize Music",
     "If selected, stage music will be randomized.",
     {3, 9, 9, 15}, {}, {Step::randomizeMusic}},
    {Switch::pipeSwap, "pipeSwap", &GameOptions::pipeSwap, 16,
     "pipeSwaps", "Shuffle Overworld Pipes",
     "If selected, pipes on the overworld will be swapped on where you end up.  Good luck in levels 7-8!",
     {0, 264, 82, 16}, {}, {Step::randomizeOverworldPipes}},
    {Switch::koopaShipNoScroll, "koopaShipNoScroll", &GameOptions::koopaShipNoScroll, 17,
     "removeShipAutoscrollers", "Remove Ship Autoscrollers",
     "If selected, autoscrollers are removed from the Koopa ships.  Note that this disables the ability for "
     "the ships to fly away if you die.",
     {0, 264, 46, 17}, {}, {Step::removeShipAutoscrollers}},
    {Switch::worldOrder, "worldOrder", &GameOptions::worldOrder, 18,
     "shuffleWorldOrder", "Shuffle World Order",
     "If selected, the worlds may come up in a different order (note:  world 8 will always be last)",
     {0, 264, 117, 6}, {}, {Step::shuffleWorldOrder}},
    {Switch::warpless, "warpless", &GameOptions::warpless, 19,
     "warpless", "Remove Warp Whistles",
     "If selected, warp whistles will be removed from the game item pools, and replaced by random items.",
     {2, 280, 23, 19}, {}, {Step::makeWarpless}},
    {Switch::anchorSwap, "anchorSwap", &GameOptions::anchorSwap, 20,
     "anchorSwap", "Randomize Anchor Ability",
     "If selected, the function of anchors will be changed to a random other item (same for all anchors on a "
     "seed)",
     {2, 17, 125, 21}, {}, {Step::reassignAnchor}},
    {Switch::hammerLocks, "hammerLocks", &GameOptions::hammerLocks, 21,
     "hammerLocks", "Let Hammer Break Locks",
     "If selected, the hammer can be used to break fortress locks on the overworld, instead of beating ",
     {2, 280, 125, 20}, {}, {Step::hammerTheLocks}},
    {Switch::shuffleShips, "shuffleShips", &GameOptions::shuffleShips, 22,
     "shuffleWorld8Ships", "Shuffle World 8 Ships",
     "If selected, the world 8 ships (boat, air force, super tank) will be shuffled with the fortresses.",
     {0, 10, 117, 19}, {Switch::shuffleStages, Switch::shuffleForts}, {}},
    {Switch::randomizeItemBlocks, "randomizeItemBlocks", &GameOptions::randomizeItemBlocks, 23,
     "randomizeItemBlocks", "Randomize Item Blocks",
     "If selected, the contents of power-up blocks will be randomized.",
     {2, 17, 159, 22}, {}, {Step::randomizeItemBlocks}},
    {Switch::hammerLevel, "hammerLevel", &GameOptions::hammerLevel, 24,
     "hammerLevels", "Random Hammer Bros Levels",
     "If selected, the hammer bros level terrain will be randomized to be from any world.",
     {0, 10, 186, 20}, {}, {Step::randomizeHammerSpots}},
}};
// clang-format on

constexpr const OptionSwitch& optionSwitch(Switch s) { return kOptionSwitches[static_cast<std::size_t>(s)]; }

// The one switch outside the flags code (the music switch): the row without a
// bit. The flags box, the window and the page reach it through this name.
constexpr Switch switchOutsideCode() {
    for (const OptionSwitch& row : kOptionSwitches) {
        if (row.bit == kNoBit) return row.id;
    }
    return kOptionSwitches.front().id;
}
inline constexpr Switch kSwitchOutsideCode = switchOutsideCode();
static_assert(
    [] {
        int outside = 0;
        for (const OptionSwitch& row : kOptionSwitches) outside += row.bit == kNoBit ? 1 : 0;
        return outside;
    }() == 1,
    "exactly one switch stays outside the flags code");

constexpr bool isOn(const GameOptions& options, Switch s) { return options.*(optionSwitch(s).member); }
constexpr void setOn(GameOptions& options, Switch s, bool on) { options.*(optionSwitch(s).member) = on; }

// The highest bit of the flags code value, and how many switches it holds.
inline constexpr int kTopFlagsBit = 24;
inline constexpr std::size_t kCodedSwitchCount = 24;

// The switch a bit of the flags code value stands for; nothing for a bit
// without one.
inline constexpr auto kSwitchOfBit = [] {
    std::array<std::optional<Switch>, kTopFlagsBit + 1> of{};
    for (const OptionSwitch& row : kOptionSwitches) {
        if (row.bit != kNoBit) of[static_cast<std::size_t>(row.bit)] = row.id;
    }
    return of;
}();

// The switch that turns a step on; nothing for a step that always runs.
inline constexpr auto kSwitchOfStep = [] {
    std::array<std::optional<Switch>, kStepCount> of{};
    for (const OptionSwitch& row : kOptionSwitches) {
        for (const Step step : row.turnsOn) of[static_cast<std::size_t>(step)] = row.id;
    }
    return of;
}();

// The shape of the table, checked as it compiles.
namespace option_table_checks {

constexpr bool rowsInSwitchOrder() {
    for (std::size_t i = 0; i < kOptionSwitches.size(); ++i) {
        if (static_cast<std::size_t>(kOptionSwitches[i].id) != i) return false;
    }
    return true;
}

constexpr bool namesAndMembersUnique() {
    for (std::size_t i = 0; i < kOptionSwitches.size(); ++i) {
        for (std::size_t j = i + 1; j < kOptionSwitches.size(); ++j) {
            const OptionSwitch& a = kOptionSwitches[i];
            const OptionSwitch& b = kOptionSwitches[j];
            if (a.member == b.member || std::string_view(a.name) == b.name || a.box == b.box) return false;
        }
    }
    return true;
}

// The 24 switches of the code hold bits 0 to 24 but 15, one each; one
// switch (music) stands outside the code.
constexpr bool bitsUniqueAndComplete() {
    std::size_t coded = 0;
    for (const OptionSwitch& row : kOptionSwitches) {
        if (row.bit == kNoBit) continue;
        if (row.bit < 0 || row.bit > kTopFlagsBit || row.bit == 15) return false;
        ++coded;
    }
    for (int bit = 0; bit <= kTopFlagsBit; ++bit) {
        if (kSwitchOfBit[static_cast<std::size_t>(bit)].has_value() == (bit == 15)) return false;
    }
    return coded == kCodedSwitchCount;
}

// No step is turned on by two switches.
constexpr bool everyStepTurnedOnByAtMostOne() {
    std::array<int, kStepCount> count{};
    for (const OptionSwitch& row : kOptionSwitches) {
        for (const Step step : row.turnsOn) ++count[static_cast<std::size_t>(step)];
    }
    for (const int c : count) {
        if (c > 1) return false;
    }
    return true;
}

// A switch that needs another is enabled by switches of the code that are
// always enabled themselves, so that the rules never chain.
constexpr bool enablingRulesFlat() {
    for (const OptionSwitch& row : kOptionSwitches) {
        for (const Switch s : row.enabledWhile) {
            if (s == row.id || !optionSwitch(s).enabledWhile.empty() || optionSwitch(s).bit == kNoBit) return false;
        }
        if (!row.enabledWhile.empty() && row.bit == kNoBit) return false;
    }
    return true;
}

// Every page's boxes have their own places and tab indexes.
constexpr bool boxPlacesDistinct() {
    for (std::size_t i = 0; i < kOptionSwitches.size(); ++i) {
        const BoxPlace& a = kOptionSwitches[i].place;
        if (a.page < 0 || a.page > 3) return false;
        for (std::size_t j = i + 1; j < kOptionSwitches.size(); ++j) {
            const BoxPlace& b = kOptionSwitches[j].place;
            if (a.page == b.page && ((a.x == b.x && a.y == b.y) || a.tabIndex == b.tabIndex)) return false;
        }
    }
    return true;
}

static_assert(rowsInSwitchOrder(), "a switch indexes its own row");
static_assert(namesAndMembersUnique());
static_assert(bitsUniqueAndComplete());
static_assert(everyStepTurnedOnByAtMostOne());
static_assert(enablingRulesFlat());
static_assert(boxPlacesDistinct());
// GameOptions holds the 25 switches and the colour, nothing else.
static_assert(sizeof(GameOptions) <= kSwitchCount + 2 * sizeof(std::int32_t));

}  // namespace option_table_checks

// A set of switches, one bit per switch in Switch order.
struct SwitchSet {
    std::uint32_t bits = 0;

    constexpr SwitchSet() = default;
    template <typename... Switches>
    constexpr explicit SwitchSet(Switches... on) : bits((0u | ... | (1u << static_cast<unsigned>(on)))) {}

    constexpr bool contains(Switch s) const { return ((bits >> static_cast<unsigned>(s)) & 1u) != 0; }
    constexpr SwitchSet without(Switch s) const {
        SwitchSet r = *this;
        r.bits &= ~(1u << static_cast<unsigned>(s));
        return r;
    }
    // Every switch, music included.
    static constexpr SwitchSet all() {
        SwitchSet r;
        r.bits = (1u << kSwitchCount) - 1;
        return r;
    }
    // Every switch of the flags code.
    static constexpr SwitchSet everyCoded() {
        SwitchSet r;
        for (const OptionSwitch& row : kOptionSwitches) {
            if (row.bit != kNoBit) r.bits |= 1u << static_cast<unsigned>(row.id);
        }
        return r;
    }
    friend constexpr SwitchSet operator|(SwitchSet a, SwitchSet b) {
        a.bits |= b.bits;
        return a;
    }
    bool operator==(const SwitchSet&) const = default;
};

// A named set of switches of the flags code that a player can pick at once.
struct Preset {
    std::string_view name;
    std::string_view description;  // one line
    SwitchSet switches;
};

// clang-format off
inline constexpr std::array<Preset, 4> kPresets{{
    {"Tournament", "Every switch of the code but the warp zones, as the tournament races it.",
     SwitchSet::everyCoded().without(Switch::shuffleWarpZones)},
    {"Everything", "Every switch of the code.", SwitchSet::everyCoded()},
    {"Levels only",
     "Shuffles stages, fortresses, castles, Toad houses, the World 8 ships and the world order, adds the lost "
     "levels and new Hammer Bros terrain; nothing else.",
     SwitchSet(Switch::shuffleStages, Switch::shuffleForts, Switch::shuffleCastles, Switch::shuffleToadItems,
               Switch::shuffleShips, Switch::worldOrder, Switch::lostLevels, Switch::hammerLevel)},
    {"Items and enemies only",
     "Changes item blocks, chests, the Princess's gifts, the N game and its prizes, the anchor, the whistles, "
     "stage enemies, map Hammer Bros and the Koopa Kids; levels stay.",
     SwitchSet(Switch::randomizeItemBlocks, Switch::shuffleHammerItems, Switch::shuffleCastleItems,
               Switch::shuffleNGame, Switch::nGamePrizes, Switch::anchorSwap, Switch::warpless,
               Switch::changeEnemies, Switch::randomHammerBros, Switch::randomKoopaKidHP, Switch::koopaQuake)},
}};
// clang-format on

// The options with exactly the given switches on.
constexpr GameOptions optionsWith(SwitchSet on, std::int32_t tunicColor = 0) {
    GameOptions o;
    for (const OptionSwitch& row : kOptionSwitches) o.*(row.member) = on.contains(row.id);
    o.tunicColor = tunicColor;
    return o;
}

// Every switch on, as the benchmarks and the worst-case figures use it.
constexpr GameOptions allOptionsOn(std::int32_t tunicColor = 10) { return optionsWith(SwitchSet::all(), tunicColor); }

}  // namespace brimvale
