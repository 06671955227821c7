#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "workflow/flags_code.h"
#include "workflow/flags_notes.h"
#include "workflow/share_link.h"

namespace brimvale {
namespace {

TEST(ShareLink, MakesALinkThatReadsBackToTheSameSettings) {
    const std::vector<SharedSettings> cases{
        {"42", "JYHGV", false, 0},
        {"9223372036854775807", "SH", true, 10},
        {"0", "0", true, 3},
    };
    for (const SharedSettings& s : cases) {
        EXPECT_EQ(shareLinkProblem(s), "");
        const std::string link = shareLink("https://example.test/page/", s);
        ASSERT_EQ(link.rfind("https://example.test/page/?seed=", 0), 0u) << link;
        const ReadLink read = readShareQuery(link.substr(link.find('?')));
        EXPECT_EQ(read.seed, s.seed) << link;
        EXPECT_EQ(read.flags, s.flags) << link;
        EXPECT_EQ(read.music, s.music) << link;
        EXPECT_EQ(read.colour, s.colour) << link;
        EXPECT_TRUE(read.notes.empty() && read.seedNote.empty() && read.flagsNote.empty()) << link;
    }
    // Every character that means something in a query comes back as it was.
    const std::string link = shareLink("p", {"1", "a b!&=#%+", false, 2});
    EXPECT_EQ(link, "p?seed=1&flags=a%20b%21%26%3D%23%25%2B&music=0&colour=2");
    EXPECT_NE(readShareQuery(link.substr(1)).flagsNote.find("\"a b!&=#%+\""), std::string::npos);
}

// A link's flags are the code they are read as; a text that is not exactly
// that code is said, with what it most likely meant.
TEST(ShareLink, FlagsAreTheCodeTheyReadAsWithANoteWhenNotExactlyIt) {
    struct Case {
        const char* query;
        const char* flags;
        const char* note;
        const char* intended;
    };
    const std::vector<Case> cases{
        {"flags=JYHGV", "JYHGV", "", ""},
        {"flags=jyhgv", "CX0UN", "In the link, \"jyhgv\" is read as CX0UN: codes are upper case.", "JYHGV"},
        {"flags=JYHGV%20%E2%80%8B", "JYHGV",
         "In the link, \"JYHGV <U+200B>\" is read as JYHGV: characters other than the code's digits are no "
         "part of a code.",
         "JYHGV"},
        {"flags=+CX0UN", "CX0UN",
         "In the link, \" CX0UN\" is read as CX0UN: only the first word is read, and blanks are no part of a code.",
         "CX0UN"},
        {"flags=0CX0UN", "CX0UN", "In the link, \"0CX0UN\" is read as CX0UN: a code has no leading zeros.", "CX0UN"},
    };
    for (const Case& c : cases) {
        const ReadLink read = readShareQuery(c.query);
        EXPECT_EQ(read.flags, c.flags) << c.query;
        EXPECT_EQ(read.flagsNote, c.note) << c.query;
        EXPECT_EQ(read.intendedFlags, c.intended) << c.query;
    }
}

TEST(ShareLink, BadValuesAreLeftOutWithTheReason) {
    struct Case {
        const char* query;
        std::size_t notes;
        bool seedNote, seed, flags, music, colour;
    };
    const std::vector<Case> cases{
        {"", 0, false, false, false, false, false},
        {"seed=+42+&flags=JYHGV&music=true&color=plum&other=1", 0, false, true, true, true, true},
        {"seed=-1&flags=a%2Fb&music=yes&colour=11", 3, true, false, false, false, false},
        {"seed=99999999999999999999&flags=&colour=", 2, true, false, false, false, false},
        {"seed=%zz&flags=%00x&music", 2, true, false, false, false, false},
        {"seed=42&seed=12a&flags=JYHGV&flags=a/b", 1, true, false, false, false, false},  // the last one counts
        {"&&=&seed", 0, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        const ReadLink read = readShareQuery(c.query);
        EXPECT_EQ(read.notes.size(), c.notes) << c.query;
        EXPECT_EQ(!read.seedNote.empty(), c.seedNote) << c.query;
        EXPECT_EQ(read.seed.has_value(), c.seed) << c.query;
        EXPECT_EQ(read.flags.has_value(), c.flags) << c.query;
        EXPECT_EQ(read.music.has_value(), c.music) << c.query;
        EXPECT_EQ(read.colour.has_value(), c.colour) << c.query;
    }
    const ReadLink read = readShareQuery("?seed=+42+&colour=plum");
    EXPECT_EQ(read.seed, "42");
    EXPECT_EQ(read.colour, 9);
    EXPECT_EQ(readShareQuery("seed=abc").seedNote,
              "A seed is a whole number from 0 to 9223372036854775807, so the link's seed \"abc\" was left out.");
}

// "Copy link" makes no link of what would not generate, nor of flags that
// would be read as another game.
TEST(ShareLink, NoLinkOfSettingsThatWouldNotMakeTheGameShown) {
    const std::vector<std::pair<SharedSettings, std::string>> cases{
        {{"12a", "JYHGV", false, 0},
         "A seed is a whole number from 0 to 9223372036854775807: there is no link for the seed \"12a\"."},
        {{"", "JYHGV", false, 0},
         "A seed is a whole number from 0 to 9223372036854775807: there is no link for the seed \"\"."},
        {{"42", "A/B", false, 0},
         "The flags may not hold a slash, a backslash or a control character: there is no link for them."},
        {{"42", "JYHGV ", false, 0},
         "The link would be read as another game: \"JYHGV \" is read as JYHGV: only the first word is read, and "
         "blanks are no part of a code."},
        {{"42", "", false, 0}, "The link would be read as another game: An empty flags box is read as 0."},
    };
    for (const auto& [settings, problem] : cases) EXPECT_EQ(shareLinkProblem(settings), problem) << settings.seed;
}

TEST(FlagsNotes, SayWhenNothingIsTickedAndWhenATypedCodeWasReadAsAnother) {
    FlagsCode code;
    EXPECT_NE(noOptionNote(code).find("the game will be nearly unchanged: try Tournament"), std::string::npos);
    code.useTournamentFlags();
    EXPECT_EQ(noOptionNote(code), "");

    const std::vector<std::pair<std::string, std::string>> typed{
        {"jyhgv", "\"jyhgv\" is read as CX0UN: codes are upper case."},
        {"  JYHGV  extra", "\"  JYHGV  extra\" is read as JYHGV: codes are upper case."},
        {"JYHGV EXTRA",
         "\"JYHGV EXTRA\" is read as JYHGV: only the first word is read, and blanks are no part of a code."},
        {"01", "\"01\" is read as 1: a code has no leading zeros."},
        {"A/B", "\"A/B\" is read as 9ZB: the flags box shows the code of the switches it turns on."},
        {"00", "\"00\" is read as 0: a code has no leading zeros."},  // the box keeps the text: no switch changed
        {"", "An empty flags box is read as 0."},
        {"JYHGV", ""},
    };
    for (const auto& [text, note] : typed) {
        FlagsCode box;
        box.setFlagsBoxFocused(true);
        box.setFlagsText(text);
        box.setFlagsBoxFocused(false);
        EXPECT_EQ(readAsNote(text, box.flagsText()), note) << text;
    }
    // A canonical code the box turned into another (its switches' rules,
    // from a state other than all clear) is said too.
    EXPECT_EQ(readAsNote("1", "0"), "\"1\" is read as 0: the flags box shows the code of the switches it turns on.");
}

}  // namespace
}  // namespace brimvale
