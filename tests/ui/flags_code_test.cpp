/*
 * Tests FlagsCode, which packs the switches of kSwitches into one number, writes it as a base-36
 * code and decodes typed codes back into ticked switches. Typed text is decoded when the box loses
 * the focus, or at once when it is set without the focus. The lostLevels and shuffleWorld8Ships
 * switches are enabled only by the stage switches. Any change of a switch rewrites the canonical
 * code.
 */
#include <gtest/gtest.h>

#include "ui/flags_code.h"

namespace brimvale {
namespace {

// Sets bit info.bit for each ticked switch, so the tests can compare the switches directly with a
// number.
std::uint64_t valueOf(const FlagsCode& code) {
    std::uint64_t v = 0;
    for (const auto& info : kSwitches) {
        if (code.ticked(info.id)) v |= std::uint64_t{1} << info.bit;
    }
    return v;
}

// A code typed into a freshly started window's flags box, then left.
FlagsCode typed(const std::string& text) {
    FlagsCode code;
    code.setFlagsBoxFocused(true);
    code.setFlagsText(text);
    code.setFlagsBoxFocused(false);
    return code;
}

TEST(FlagsCode, StartsClearWithTheTwoDependentSwitchesDisabled) {
    FlagsCode code;
    EXPECT_EQ(code.flagsText(), "0");
    EXPECT_EQ(valueOf(code), 0u);
    for (const auto& info : kSwitches) {
        // A fresh code ticks nothing, so the two switches that need a stage switch start disabled.
        const bool dependent = info.id == Switch::lostLevels || info.id == Switch::shuffleWorld8Ships;
        EXPECT_EQ(code.enabled(info.id), !dependent) << info.name;
    }
}

TEST(FlagsCode, EncodesSwitchesInBase36) {
    EXPECT_EQ(encodeFlags(0), "0");
    EXPECT_EQ(encodeFlags(1), "1");
    EXPECT_EQ(encodeFlags(16), "G");
    // Digits run 0-9 then A-Z, so 16 is G, and 2^24 = 16777216 = 9·36^4 + 35·36^3 + 21·36^2 +
    // 13·36 + 28 gives 9ZLDS; 24, which would be O, is written as !.
    EXPECT_EQ(encodeFlags(std::uint64_t{1} << 24), "9ZLDS");
    EXPECT_EQ(encodeFlags(24), "!");

    FlagsCode code;
    // Ticking this first enables the dependent switches, so the loop below can tick them as well.
    code.setTicked(Switch::shuffleRegularStages, true);  // enables the dependent switches
    for (const auto& info : kSwitches) code.setTicked(info.id, true);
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
    // Leading spaces are skipped and reading stops at the next space, so only the first word
    // counts; O reads as 24 and shows as !, and 10 is 36 = 4 + 32. A value of 0 means the number
    // is not checked here.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typedText);
        const FlagsCode code = typed(c.typedText);
        EXPECT_EQ(code.flagsText(), c.shown);
        if (c.value != 0) {
            EXPECT_EQ(valueOf(code), c.value);
        }
    }
    // The GV after the space must change nothing, and JYH must stay the code of what it ticks.
    EXPECT_EQ(typed("JYH GV").flagsText(), encodeFlags(valueOf(typed("JYH GV"))));
    EXPECT_EQ(valueOf(typed("JYH GV")), valueOf(typed("JYH")));
}

TEST(FlagsCode, LowerCaseIsNotTheSameCode) {
    const FlagsCode code = typed("jyhgv");
    // Lower-case letters are not read as capitals, so jyhgv is a different number whose ticked
    // switches re-encode as CX0UN.
    EXPECT_EQ(code.flagsText(), "CX0UN");
    int ticked = 0;
    for (const auto& info : kSwitches) ticked += code.ticked(info.id) ? 1 : 0;
    EXPECT_EQ(ticked, 13);
    // Lower-case letters count 42 to 67: j = 51, y = 66, h = 49, g = 48, v = 63.
    EXPECT_EQ(decodeFlagsValue("jyhgv"), (((51LL * 36 + 66) * 36 + 49) * 36 + 48) * 36 + 63);
}

TEST(FlagsCode, NothingIsDecodedWhileTheBoxHasTheFocus) {
    FlagsCode code;
    code.setFlagsBoxFocused(true);
    code.setFlagsText("JYHGV");
    // While the box has the focus, the text is held as typed, and no switch changes until the
    // focus leaves.
    EXPECT_EQ(valueOf(code), 0u);
    EXPECT_EQ(code.flagsText(), "JYHGV");
    code.setFlagsBoxFocused(false);
    EXPECT_TRUE(code.ticked(Switch::hammerLevels));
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
    code.setTicked(Switch::shuffleRegularStages, true);
    code.setTicked(Switch::lostLevels, true);
    // This text is set without the focus, so it decodes at once. It clears regular stages, which
    // clears the lost levels as well.
    code.setFlagsText("1");
    EXPECT_FALSE(code.ticked(Switch::shuffleRegularStages));
    EXPECT_FALSE(code.ticked(Switch::lostLevels));
    EXPECT_FALSE(code.enabled(Switch::lostLevels));
    EXPECT_EQ(code.flagsText(), "0");
}

TEST(FlagsCode, World8ShipsSetAfterBothStageSwitchesStayTicked) {
    // Bit 22 alone ticks the ships even though neither stage switch is on.
    const FlagsCode code = typed(encodeFlags(std::uint64_t{1} << 22));
    EXPECT_TRUE(code.ticked(Switch::shuffleWorld8Ships));
    EXPECT_FALSE(code.enabled(Switch::shuffleWorld8Ships));
}

TEST(FlagsCode, EnablingRulesFollowTheStageSwitches) {
    FlagsCode code;
    code.setTicked(Switch::shuffleFortresses, true);
    EXPECT_TRUE(code.enabled(Switch::shuffleWorld8Ships));
    EXPECT_FALSE(code.enabled(Switch::lostLevels));
    code.setTicked(Switch::shuffleWorld8Ships, true);
    code.setTicked(Switch::shuffleRegularStages, true);
    code.setTicked(Switch::lostLevels, true);
    code.setTicked(Switch::shuffleRegularStages, false);  // fortresses still keep the ships
    EXPECT_FALSE(code.ticked(Switch::lostLevels));
    EXPECT_TRUE(code.ticked(Switch::shuffleWorld8Ships));
    code.setTicked(Switch::shuffleFortresses, false);
    EXPECT_FALSE(code.ticked(Switch::shuffleWorld8Ships));
    EXPECT_FALSE(code.enabled(Switch::shuffleWorld8Ships));
    EXPECT_EQ(code.flagsText(), "0");
}

TEST(FlagsCode, AnUnchangedCodeKeepsItsText) {
    FlagsCode code = typed("1");
    // 01 decodes to the same number as 1, so the text is left as typed.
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
    // The preset keeps music as set, since music is not part of the code.
    code.useTournamentFlags();
    EXPECT_EQ(code.flagsText(), "JYHGV");
    const GameOptions o = code.options(3);
    EXPECT_TRUE(o.shuffleStages && o.shuffleShips && o.lostLevels && o.hammerLevel && o.pipeSwap);
    EXPECT_FALSE(o.shuffleWarpZones);
    EXPECT_TRUE(o.musicChange);
    EXPECT_EQ(o.tunicColor, 3);
}

TEST(FlagsCode, ReportsOnlyRealChanges) {
    FlagsCode code;
    int notes = 0;
    code.onChange = [&] { ++notes; };
    // A switch that is already clear and the code already shown are no change, so onChange must
    // not fire.
    code.setTicked(Switch::koopaQuake, false);
    code.setFlagsText("0");
    EXPECT_EQ(notes, 0);
    code.setTicked(Switch::koopaQuake, true);
    EXPECT_GT(notes, 0);
}

TEST(FlagsCode, AnyTextDecodesToTheCodeOfWhatItTicks) {
    // When a text decodes to nothing, it stays as typed; any other text shows its canonical code.
    for (const std::string text : {"ZZZZZZZZZZZZZZZZZZZZ", "\x80\xFF", "  ", "\t", "-1", "~~~~"}) {
        const FlagsCode code = typed(text);
        const std::uint64_t value = valueOf(code);
        EXPECT_EQ(code.flagsText(), value == 0 ? text : encodeFlags(value)) << text;
    }
}

}  // namespace
}  // namespace brimvale
