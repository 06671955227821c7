/*
 * Tests that a share link reads back to the same settings, and that readShareQuery drops each bad
 * value with one note. Also tests two notes on the flags box: one when nothing is ticked, and one
 * when typed text was read as another code.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/flags_code.h"
#include "ui/flags_notes.h"
#include "ui/share_link.h"

namespace brimvale {
namespace {

TEST(ShareLink, MakesALinkThatReadsBackToTheSameSettings) {
    // The largest 64-bit seed and flags made of characters special in a query must come back
    // unchanged, with no notes.
    const std::vector<SharedSettings> cases{
        {"42", "JYHGV", false, 0},
        {"9223372036854775807", "0SH", true, 10},
        {"7", "a b!&=#%+", true, 3},  // every character that means something in a query
    };
    for (const SharedSettings& s : cases) {
        const std::string link = shareLink("https://example.test/page/", s);
        ASSERT_EQ(link.rfind("https://example.test/page/?seed=", 0), 0u) << link;
        // The query is read from its question mark on, so a leading ? is accepted.
        const ReadLink read = readShareQuery(link.substr(link.find('?')));
        EXPECT_EQ(read.seed, s.seed) << link;
        EXPECT_EQ(read.flags, s.flags) << link;
        EXPECT_EQ(read.music, s.music) << link;
        EXPECT_EQ(read.colour, s.colour) << link;
        EXPECT_TRUE(read.notes.empty()) << link;
    }
    // A space becomes %20, false music becomes 0, and the colour goes under the key colour.
    EXPECT_EQ(shareLink("p", {"1", "a b", false, 2}), "p?seed=1&flags=a%20b&music=0&colour=2");
}

TEST(ShareLink, BadValuesAreIgnoredWithANoteEach) {
    struct Case {
        const char* query;
        std::size_t notes;
        bool seed, flags, music, colour;
    };
    // An unknown key draws no note, and color is read like colour. Each bad, empty or bare value
    // draws one note and is dropped.
    const std::vector<Case> cases{
        {"", 0, false, false, false, false},
        {"seed=+42+&flags=jyhgv&music=true&color=plum&other=1", 0, true, true, true, true},
        {"seed=-1&flags=a%2Fb&music=yes&colour=11", 4, false, false, false, false},
        {"seed=99999999999999999999&flags=&colour=", 3, false, false, false, false},
        {"seed=%zz&flags=%00x&music", 3, false, false, false, false},
        {"&&=&seed", 1, false, false, false, false},
    };
    for (const Case& c : cases) {
        const ReadLink read = readShareQuery(c.query);
        EXPECT_EQ(read.notes.size(), c.notes) << c.query;
        EXPECT_EQ(read.seed.has_value(), c.seed) << c.query;
        EXPECT_EQ(read.flags.has_value(), c.flags) << c.query;
        EXPECT_EQ(read.music.has_value(), c.music) << c.query;
        EXPECT_EQ(read.colour.has_value(), c.colour) << c.query;
    }
    const ReadLink read = readShareQuery("?seed=+42+&colour=plum");
    // The plus signs around the seed are dropped, and plum reads as colour 9.
    EXPECT_EQ(read.seed, "42");
    EXPECT_EQ(read.colour, 9);
    EXPECT_EQ(readShareQuery("seed=x1").notes.at(0),
              "The link's seed \"x1\" was ignored: a seed is a whole number from 0 to 9223372036854775807.");
}

TEST(FlagsNotes, SayWhenNothingIsTickedAndWhenATypedCodeWasReadAsAnother) {
    FlagsCode code;
    // A fresh code ticks nothing, so the note suggests Tournament; after that preset it is empty.
    EXPECT_NE(noOptionNote(code).find("the game will be nearly unchanged: try Tournament"), std::string::npos);
    code.useTournamentFlags();
    EXPECT_EQ(noOptionNote(code), "");

    const std::vector<std::pair<std::string, std::string>> typed{
        {"jyhgv", "jyhgv was read as CX0UN: codes are upper case."},
        {"  JYHGV  extra", "JYHGV  extra was read as JYHGV: codes are upper case."},
        {"JYHGV EXTRA", "JYHGV EXTRA was read as JYHGV."},
        {"JYHGV", ""},
        {" JYHGV ", ""},
        {"", ""},
    };
    for (const auto& [text, note] : typed) {
        FlagsCode box;
        box.setFlagsBoxFocused(true);
        box.setFlagsText(text);
        box.setFlagsBoxFocused(false);
        // The note quotes the text without its outer spaces and adds the upper-case hint only when
        // lower-case letters were typed. Text read as itself draws no note.
        EXPECT_EQ(readAsNote(text, box.flagsText()), note) << text;
    }
}

}  // namespace
}  // namespace brimvale
