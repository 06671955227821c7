/*
 * Drives FlagsCode, the state behind a flags box and its check boxes, together with the free
 * functions that encode, decode and read flags texts. Most tests build a code through typed, then
 * compare valueOf's bit value with encodeFlags. Several tests follow the cascade in which the lost
 * levels and the ships depend on the stage switches. The last test checks how any text is shown
 * with each non-ASCII or control character named.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/visible_text.h"
#include "workflow/flags_code.h"

namespace brimvale {
namespace {

// Rebuilds the number a code stands for by setting bit row.bit for each ticked row of
// kOptionSwitches; rows marked kNoBit add nothing to the value.
std::uint64_t valueOf(const FlagsCode& code) {
    std::uint64_t v = 0;
    for (const auto& row : kOptionSwitches) {
        if (row.bit != kNoBit && code.ticked(row.id)) v |= std::uint64_t{1} << row.bit;
    }
    return v;
}

// A code typed into a freshly started window's flags box, then left.
FlagsCode typed(const std::string& text) {
    FlagsCode code;
    // The focus goes on before the text and off after it, because the text is only decoded when
    // the box loses the focus.
    code.setFlagsBoxFocused(true);
    code.setFlagsText(text);
    code.setFlagsBoxFocused(false);
    return code;
}

TEST(FlagsCode, StartsClearWithTheTwoDependentSwitchesDisabled) {
    FlagsCode code;
    EXPECT_EQ(code.flagsText(), "0");
    EXPECT_EQ(valueOf(code), 0u);
    for (const auto& info : kOptionSwitches) {
        const bool dependent = info.id == Switch::lostLevels || info.id == Switch::shuffleShips;
        EXPECT_EQ(code.enabled(info.id), !dependent) << info.name;
    }
}

TEST(FlagsCode, EncodesSwitchesInBase36) {
    // Digits follow base 36, so 16 shows as G; 24, whose base-36 digit would be the letter O, is
    // expected as the sign '!'.
    EXPECT_EQ(encodeFlags(0), "0");
    EXPECT_EQ(encodeFlags(1), "1");
    EXPECT_EQ(encodeFlags(16), "G");
    EXPECT_EQ(encodeFlags(std::uint64_t{1} << 24), "9ZLDS");
    EXPECT_EQ(encodeFlags(24), "!");

    FlagsCode code;
    code.setTicked(Switch::shuffleStages, true);  // enables the dependent switches
    for (const auto& info : kOptionSwitches) code.setTicked(info.id, true);
    // Every switch ticked gives the largest code, JYHGV plus 16, that is plus bit 4, the one bit
    // JYHGV leaves out besides bit 15.
    EXPECT_EQ(code.flagsText(), "JYHHB");
}

TEST(FlagsCode, DecodesTypedCodes) {
    struct Case {
        const char* typedText;
        const char* shown;
        std::uint64_t value;
    } cases[] = {
        {"JYHGV", "JYHGV", 0x1FFFFFF & ~(1u << 15) & ~(1u << 4)},
        {"O", "!", (1u << 3) | (1u << 4)},
        {"!", "!", (1u << 3) | (1u << 4)},
        {"10", "10", (1u << 2) | (1u << 5)},
        {"  JYHGV  extra", "JYHGV", 0x1FFFFFF & ~(1u << 15) & ~(1u << 4)},
        {"JYH GV", "JYH", 0},  // the value depends on the cascade; checked below
        {"", "", 0},
        {"0", "0", 0},
    };
    // The value is checked only where the table gives a nonzero one. O and ! both decode to 24,
    // bits 3 and 4, and 10 decodes to 36, bits 2 and 5; leading blanks are skipped and reading
    // stops at the next blank.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typedText);
        const FlagsCode code = typed(c.typedText);
        EXPECT_EQ(code.flagsText(), c.shown);
        if (c.value != 0) {
            EXPECT_EQ(valueOf(code), c.value);
        }
    }
    // The text shown for JYH GV is the canonical code of whatever the cascade left ticked, the
    // same as typing JYH alone.
    EXPECT_EQ(typed("JYH GV").flagsText(), encodeFlags(valueOf(typed("JYH GV"))));
    EXPECT_EQ(valueOf(typed("JYH GV")), valueOf(typed("JYH")));
}

TEST(FlagsCode, LowerCaseIsNotTheSameCode) {
    const FlagsCode code = typed("jyhgv");
    // Lower-case letters count beyond Z, so the value is far larger than any code; the 13 switches
    // it ticks re-encode as CX0UN.
    EXPECT_EQ(code.flagsText(), "CX0UN");
    int ticked = 0;
    for (const auto& info : kOptionSwitches) ticked += code.ticked(info.id) ? 1 : 0;
    EXPECT_EQ(ticked, 13);
    // Lower-case letters count 42 to 67: j = 51, y = 66, h = 49, g = 48, v = 63.
    EXPECT_EQ(decodeFlagsValue("jyhgv"), (((51LL * 36 + 66) * 36 + 49) * 36 + 48) * 36 + 63);
}

TEST(FlagsCode, NothingIsDecodedWhileTheBoxHasTheFocus) {
    FlagsCode code;
    code.setFlagsBoxFocused(true);
    // Set while focused, the text is stored unread: the switches stay clear and the text shows as
    // typed until the focus leaves.
    code.setFlagsText("JYHGV");
    EXPECT_EQ(valueOf(code), 0u);
    EXPECT_EQ(code.flagsText(), "JYHGV");
    code.setFlagsBoxFocused(false);
    EXPECT_TRUE(code.ticked(Switch::hammerLevel));
    EXPECT_FALSE(code.ticked(Switch::shuffleWarpZones));
}

TEST(FlagsCode, LostLevelsWithoutRegularStages) {
    // Already clear: bit 0 sticks, and the switch stays disabled.
    FlagsCode fresh = typed("1");
    EXPECT_TRUE(fresh.ticked(Switch::lostLevels));
    EXPECT_FALSE(fresh.enabled(Switch::lostLevels));
    EXPECT_EQ(fresh.flagsText(), "1");

    // Ticked before: clearing it at bit 10 clears the lost levels again.
    FlagsCode code;
    code.setTicked(Switch::shuffleStages, true);
    code.setTicked(Switch::lostLevels, true);
    // The box is not focused, so the text decodes at once; value 1 clears shuffleStages, which
    // unticks the lost levels, and the text is re-encoded as 0.
    code.setFlagsText("1");
    EXPECT_FALSE(code.ticked(Switch::shuffleStages));
    EXPECT_FALSE(code.ticked(Switch::lostLevels));
    EXPECT_FALSE(code.enabled(Switch::lostLevels));
    EXPECT_EQ(code.flagsText(), "0");
}

TEST(FlagsCode, World8ShipsSetAfterBothStageSwitchesStayTicked) {
    // Bit 22 alone leaves both stage switches clear, so the ships switch ends ticked yet disabled,
    // as bit 0 did for the lost levels.
    const FlagsCode code = typed(encodeFlags(std::uint64_t{1} << 22));
    EXPECT_TRUE(code.ticked(Switch::shuffleShips));
    EXPECT_FALSE(code.enabled(Switch::shuffleShips));
}

TEST(FlagsCode, EnablingRulesFollowTheStageSwitches) {
    FlagsCode code;
    code.setTicked(Switch::shuffleForts, true);
    EXPECT_TRUE(code.enabled(Switch::shuffleShips));
    EXPECT_FALSE(code.enabled(Switch::lostLevels));
    code.setTicked(Switch::shuffleShips, true);
    code.setTicked(Switch::shuffleStages, true);
    code.setTicked(Switch::lostLevels, true);
    code.setTicked(Switch::shuffleStages, false);  // fortresses still keep the ships
    EXPECT_FALSE(code.ticked(Switch::lostLevels));
    EXPECT_TRUE(code.ticked(Switch::shuffleShips));
    // With both stage switches clear the ships are unticked too, and the code returns to 0.
    code.setTicked(Switch::shuffleForts, false);
    EXPECT_FALSE(code.ticked(Switch::shuffleShips));
    EXPECT_FALSE(code.enabled(Switch::shuffleShips));
    EXPECT_EQ(code.flagsText(), "0");
}

TEST(FlagsCode, AnUnchangedCodeKeepsItsText) {
    FlagsCode code = typed("1");
    // 01 decodes to the same value as the current 1, so the typed text is kept rather than
    // re-encoded.
    code.setFlagsText("01");
    EXPECT_EQ(code.flagsText(), "01");
    EXPECT_TRUE(code.ticked(Switch::lostLevels));
    // Any change of a switch, music included, writes the canonical code again.
    code.setMusic(true);
    EXPECT_EQ(code.flagsText(), "1");
}

TEST(FlagsCode, TournamentPresetAndOptions) {
    FlagsCode code;
    code.setMusic(true);
    // The preset replaces the coded switches and keeps music on; options(3) carries music and
    // takes 3 as the tunic colour.
    code.useTournamentFlags();
    EXPECT_EQ(code.flagsText(), "JYHGV");
    const GameOptions o = code.options(3);
    EXPECT_TRUE(o.shuffleStages && o.shuffleShips && o.lostLevels && o.hammerLevel && o.pipeSwap);
    EXPECT_FALSE(o.shuffleWarpZones);
    EXPECT_TRUE(o.musicChange);
    EXPECT_EQ(o.tunicColor, 3);
}

// Each preset's code, typed into a window that shows other switches and has
// music on, ticks exactly the switches its description names and leaves
// music alone; choosing it is the same as typing it.
TEST(FlagsCode, PresetsTickWhatTheySay) {
    using enum Switch;
    // The 24 switches that own a bit in the code; music is not among them.
    const std::vector<Switch> everyCoded = {
        lostLevels,   randomKoopaKidHP,   randomHammerBros, shuffleCastleItems, shuffleWarpZones,    shuffleToadItems,
        shuffleNGame, shuffleHammerItems, shuffleForts,     shuffleCastles,     shuffleStages,       koopaQuake,
        removeAutos,  changeEnemies,      nGamePrizes,      pipeSwap,           koopaShipNoScroll,   worldOrder,
        warpless,     anchorSwap,         hammerLocks,      shuffleShips,       randomizeItemBlocks, hammerLevel};
    std::vector<Switch> tournament = everyCoded;
    std::erase(tournament, shuffleWarpZones);
    const struct {
        std::string_view name;
        std::string_view code;
        std::vector<Switch> ticked;
    } expected[] = {
        {"Tournament", "JYHGV", tournament},
        {"Everything", "JYHHB", everyCoded},
        {"Levels only",
         "",
         {shuffleStages, lostLevels, shuffleForts, shuffleShips, shuffleCastles, shuffleToadItems, worldOrder,
          hammerLevel}},
        {"Items and enemies only",
         "",
         {randomizeItemBlocks, shuffleHammerItems, shuffleCastleItems, shuffleNGame, nGamePrizes, anchorSwap, warpless,
          changeEnemies, randomHammerBros, randomKoopaKidHP, koopaQuake}},
    };
    // The expected rows follow kPresets order; presets whose code is empty here are checked only
    // against what typing their code gives.
    ASSERT_EQ(std::size(expected), kPresets.size());
    for (std::size_t i = 0; i < kPresets.size(); ++i) {
        SCOPED_TRACE(kPresets[i].name);
        EXPECT_EQ(kPresets[i].name, expected[i].name);
        EXPECT_FALSE(kPresets[i].description.empty());
        EXPECT_EQ(kPresets[i].description.find('\n'), std::string_view::npos);
        if (!expected[i].code.empty()) {
            EXPECT_EQ(kPresetCodes[i].view(), expected[i].code);
        }
        FlagsCode chosen;
        chosen.setMusic(true);
        // Warp zones and removeAutos start opposite to what each preset wants, so usePreset must
        // set or clear them, while music is on and must stay on.
        chosen.setTicked(shuffleWarpZones, !std::ranges::count(expected[i].ticked, shuffleWarpZones));
        chosen.setTicked(removeAutos, !std::ranges::count(expected[i].ticked, removeAutos));
        chosen.usePreset(i);
        for (const auto& row : kOptionSwitches) {
            const bool wanted = row.id == musicChange || std::ranges::count(expected[i].ticked, row.id) == 1;
            EXPECT_EQ(chosen.ticked(row.id), wanted) << row.name;
        }
        EXPECT_EQ(chosen.flagsText(), kPresetCodes[i].view());
        EXPECT_EQ(typed(std::string(kPresetCodes[i].view())).flagsText(), chosen.flagsText());
    }
}

TEST(FlagsCode, ReportsOnlyRealChanges) {
    FlagsCode code;
    int notes = 0;
    code.onChange = [&] { ++notes; };
    // Unticking a clear switch and setting the text already shown change nothing, so onChange is
    // not called.
    code.setTicked(Switch::koopaQuake, false);
    code.setFlagsText("0");
    EXPECT_EQ(notes, 0);
    code.setTicked(Switch::koopaQuake, true);
    EXPECT_GT(notes, 0);
}

TEST(FlagsCode, AnyTextDecodesToTheCodeOfWhatItTicks) {
    for (const std::string text : {"ZZZZZZZZZZZZZZZZZZZZ", "\x80\xFF", "  ", "\t", "-1", "~~~~"}) {
        const FlagsCode code = typed(text);
        const std::uint64_t value = valueOf(code);
        // A text that ticks nothing keeps its text as typed; any other is shown as the canonical
        // code of its ticked switches.
        EXPECT_EQ(code.flagsText(), value == 0 ? text : encodeFlags(value)) << text;
    }
}

// Every front end reads a flags text through readFlagsText: the code a
// fresh flags box turns it into, whether the text is exactly that code, and
// the code most likely meant.
TEST(FlagsCode, ReadsATextAsItsCodeAndTheCodeMostLikelyMeant) {
    struct Case {
        std::string text, code;
        bool canonical;
        std::string intended;
    };
    // canonical holds only when the text is exactly its code, so 00 and a code with a blank beside
    // it are not. JYHHC is JYHHB plus 1: the carry clears bits 0 to 14 and sets bits 15 to 24, and
    // bit 15 names no switch, so the code keeps bits 16 to 24, JXS74.
    const std::vector<Case> cases{
        {"JYHGV", "JYHGV", true, "JYHGV"},
        {"0", "0", true, "0"},
        {"jyhgv", "CX0UN", false, "JYHGV"},
        {" CX0UN", "CX0UN", false, "CX0UN"},
        {"CX0UN ", "CX0UN", false, "CX0UN"},
        {"0CX0UN", "CX0UN", false, "CX0UN"},
        {"JYHGV \xE2\x80\x8B", "JYHGV", false, "JYHGV"},  // a zero-width space after a blank
        {"\xE2\x80\x8BJYHGV", "HERKH", false, "JYHGV"},   // ... and before the code, in its token
        {"JYH GV", "JYH", false, "JYHGV"},
        {"JYHGV extra", "JYHGV", false, "JYHGV"},  // no code without the blank: the code read
        {"00", "0", false, "0"},
        {"", "0", false, "0"},
        {"O", "!", false, "!"},
        {"A/B", "9ZB", false, "9ZB"},
        {"JYHHC", "JXS74", false, "JXS74"},  // one past the largest code: bit 15 is no switch
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const FlagsReading reading = readFlagsText(c.text);
        EXPECT_EQ(reading.code, c.code);
        EXPECT_EQ(reading.canonical, c.canonical);
        EXPECT_EQ(reading.intended, c.intended);
        // The code is what a freshly started window's flags box makes of it.
        EXPECT_EQ(encodeFlags(valueOf(typed(c.text))), c.code);
    }
}

TEST(FlagsCode, ShowsEveryCharacterOfATextVisibly) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"JYHGV \xE2\x80\x8B", "JYHGV <U+200B>"},
        {"a\tb\x7F", "a<U+0009>b<U+007F>"},
        {"\xC3\xA9\xF0\x9F\x8E\xAE", "<U+00E9><U+1F3AE>"},
        {"\xE2\x80", "<0xE2><0x80>"},            // cut short
        {"\xC0\xAF", "<0xC0><0xAF>"},            // an overlong slash
        {"\xED\xA0\x80", "<0xED><0xA0><0x80>"},  // a surrogate
    };
    // Each character beyond ASCII and each control, tab and DEL included, is named as U+ hex; each
    // byte of a sequence that is not valid UTF-8, whether cut short, overlong or a surrogate, is
    // shown as its own hex byte.
    for (const auto& [text, shown] : cases) EXPECT_EQ(visibleText(text, Named::everyBeyondAscii), shown) << shown;
}

}  // namespace
}  // namespace brimvale
