/*
 * Tests share links both ways. shareLink writes a query from GameSettings, and readShareQuery
 * reads a query back into settings, which parts were named, the generator version and notes. The
 * notes cover bad values, odd keys, other versions, mismatched hashes and flags that are not
 * exactly a code. shareLinkProblem refuses settings whose link would not remake the game shown.
 * The flags notes are tested by typing into a FlagsCode box and then moving the focus away, so
 * that the box decodes the text once.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "core/version.h"
#include "steps/patches/hash_symbols.h"

#include "workflow/flags_code.h"
#include "workflow/flags_notes.h"
#include "workflow/share_link.h"

namespace brimvale {
namespace {

TEST(ShareLink, MakesALinkThatReadsBackToTheSameSettings) {
    // The cases reach the ends of the seed range: the largest 64-bit seed, 9223372036854775807,
    // and a zero seed with the one-digit code "0".
    const std::vector<GameSettings> cases{
        {"42", "JYHGV", false, 0},
        {"9223372036854775807", "SH", true, 10},
        {"0", "0", true, 3},
    };
    for (const GameSettings& s : cases) {
        EXPECT_EQ(shareLinkProblem(s), "");
        // The base is kept exactly as given, and the query follows it straight after a '?'.
        const std::string link = shareLink("https://example.test/page/", s);
        ASSERT_EQ(link.rfind("https://example.test/page/?seed=", 0), 0u) << link;
        // The substring keeps its leading '?', so readShareQuery must read a query that starts
        // with one, as it does again further down.
        const LinkReading read = readShareQuery(link.substr(link.find('?')));
        EXPECT_EQ(read.settings, s) << link;
        // all() holds only when seed, flags, music and colour were all read from the link.
        EXPECT_TRUE(read.named.all()) << link;
        EXPECT_EQ(read.generator, kGeneratorVersion) << link;
        EXPECT_TRUE(read.notes.empty() && read.seedNote.empty() && read.flagsAdvice.note.empty()) << link;
    }
    // The seed as its number; every character that means something in a
    // query comes back as it was; the version and the hash follow.
    const std::string link = shareLink("p", {" 01 ", "a b!&=#%+", false, 2});
    // Traced: the seed " 01 " is written as its number 1. Each of blank, !, &, =, #, % and + in
    // the flags is percent-encoded. The hash is the symbol line of seed 1 with the raw flags text,
    // with its commas and blanks encoded the same way.
    EXPECT_EQ(
        link,
        "p?seed=1&flags=a%20b%21%26%3D%23%25%2B&music=0&colour=2&version=" + std::to_string(kGeneratorVersion) +
            "&hash=" +
            std::regex_replace(std::regex_replace(patches::hashSymbolLine(1, "a b!&=#%+"), std::regex(","), "%2C"),
                               std::regex(" "), "%20"));
    const LinkReading read = readShareQuery(link.substr(1));
    // "a b!&=#%+" reads back as those very characters, but it is not exactly a code, so the flags
    // advice quotes it.
    EXPECT_NE(read.flagsAdvice.note.find("\"a b!&=#%+\""), std::string::npos);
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
    // A '+' in a query stands for a blank, and "%E2%80%8B" is a zero-width character, shown in the
    // note as <U+200B>. intended is set only where the text, put in upper case, is the code
    // itself, as "jyhgv" gives JYHGV.
    const std::vector<Case> cases{
        {"flags=JYHGV", "JYHGV", "", ""},
        {"flags=jyhgv", "CX0UN", "In the link, \"jyhgv\" is read as CX0UN: codes are upper case.", "JYHGV"},
        {"flags=JYHGV%20%E2%80%8B", "JYHGV",
         "In the link, \"JYHGV <U+200B>\" is read as JYHGV: characters other than the code's digits are no "
         "part of a code.",
         ""},
        {"flags=+CX0UN", "CX0UN",
         "In the link, \" CX0UN\" is read as CX0UN: only the first word is read, and blanks are no part of a code.",
         ""},
        {"flags=0CX0UN", "CX0UN", "In the link, \"0CX0UN\" is read as CX0UN: a code has no leading zeros.", ""},
    };
    for (const Case& c : cases) {
        const LinkReading read = readShareQuery(c.query);
        EXPECT_EQ(read.settings.flags, c.flags) << c.query;
        // The note begins "In the link," and quotes the text as decoded from the query, so
        // "+CX0UN" is quoted as " CX0UN".
        EXPECT_EQ(read.flagsAdvice.note, c.note) << c.query;
        EXPECT_EQ(read.flagsAdvice.intended, c.intended) << c.query;
    }
}

TEST(ShareLink, BadValuesAreLeftOutWithTheReason) {
    struct Case {
        std::string query;
        std::size_t notes;
        bool seedNote, seed, flags, music, colour;
    };
    const std::string ours = "&version=" + std::to_string(kGeneratorVersion);
    // A bad seed is reported in seedNote and is not counted in notes: "&&=&seed" gives a seed note
    // but no notes. "color" is taken as "colour", and an unknown key such as "other" is ignored
    // without a note. In the third case, 11 lies past the list's last position, 10.
    const std::vector<Case> cases{
        {"", 0, false, false, false, false, false},
        {"seed=+42+&flags=JYHGV&music=true&color=plum&other=1" + ours, 0, false, true, true, true, true},
        {"seed=-1&flags=a%2Fb&music=yes&colour=11", 3, true, false, false, false, false},
        {"seed=99999999999999999999&flags=&colour=", 2, true, false, false, false, false},
        {"seed=%zz&flags=%00x&music", 2, true, false, false, false, false},
        {"seed=42&seed=12a&flags=JYHGV&flags=a/b" + ours, 2, false, true, true, false, false},  // the first counts
        {"&&=&seed", 0, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        const LinkReading read = readShareQuery(c.query);
        EXPECT_EQ(read.notes.size(), c.notes) << c.query;
        EXPECT_EQ(!read.seedNote.empty(), c.seedNote) << c.query;
        EXPECT_EQ(read.named, (NamedParts{c.seed, c.flags, c.music, c.colour})) << c.query;
    }
    // "+42+" decodes to " 42 " and is trimmed to "42". "plum" is matched by name to list position
    // 9.
    const LinkReading read = readShareQuery("?seed=+42+&colour=plum");
    EXPECT_EQ(read.settings.seed, "42");
    EXPECT_EQ(read.settings.colour, 9);
    EXPECT_EQ(readShareQuery("seed=abc").seedNote,
              "A seed is a whole number from 0 to 9223372036854775807, so the link's seed \"abc\" was left out.");
}

// A link says which generator it was made for and the game's hash: another
// version, no version (a link made before links carried one), a hash the
// seed and flags do not give, keys in another case and keys given twice are
// each said in a note; none is a silent choice.
TEST(ShareLink, SaysWhatItsVersionHashAndKeysMean) {
    const std::string ours = "version=" + std::to_string(kGeneratorVersion);
    // This is the hash that seed 42 with flags JYHGV gives, so a link that carries it raises no
    // hash note.
    const std::string hash42 = "&hash=" + patches::hashSymbolLine(42, "JYHGV");
    const std::string other = std::to_string(kGeneratorVersion + 1);
    struct Case {
        std::string query;
        std::string seed;  // the seed read; empty: none
        std::vector<std::string> notes;
    };
    // Each case lists every note in order. Key notes come before duplicate notes, and "other=1"
    // names nothing and gets no note, not even the missing-version note that "seed=42&flags=JYHGV"
    // gets.
    const std::vector<Case> cases{
        {"seed=42&flags=JYHGV&" + ours + hash42, "42", {}},
        {"seed=42&flags=JYHGV", "42", {std::string(kLinkWithoutVersion)}},
        {"seed=42&flags=JYHGV&version=" + other + hash42, "42", {linkOfOtherVersionNote(kGeneratorVersion + 1)}},
        {"seed=42&flags=JYHGV&" + ours + "&hash=Coin",
         "42",
         {linkHashNote("Coin", patches::hashSymbolLine(42, "JYHGV"))}},
        {"SEED=42&Flags=JYHGV&" + ours,
         "42",
         {"The link's key \"SEED\" was read as \"seed\".", "The link's key \"Flags\" was read as \"flags\"."}},
        {"seed=42&seed=43&" + ours,
         "42",
         {"The link names the seed more than once: the first counts, so \"43\" was left out."}},
        {"colour=1&Color=2&" + ours,
         "",
         {"The link's key \"Color\" was read as \"colour\".",
          "The link names the colour more than once: the first counts, so \"2\" was left out."}},
        {"seed=42&version=x",
         "42",
         {"A generator version is a whole number, so the link's version \"x\" was left out."}},
        {"other=1", "", {}},
    };
    for (const Case& c : cases) {
        const LinkReading read = readShareQuery(c.query);
        // When no seed was named, the settings' seed is not looked at, and the case expects an
        // empty string.
        EXPECT_EQ(read.named.seed ? read.settings.seed : "", c.seed) << c.query;
        EXPECT_EQ(read.notes, c.notes) << c.query;
    }
    // The note must open with the link's version and then this program's version, and must tell
    // the player to ask the sender for the patch.
    EXPECT_EQ(linkOfOtherVersionNote(7).find("This link was made for generator version 7; this is version " +
                                             std::to_string(kGeneratorVersion)),
              0u);
    EXPECT_NE(linkOfOtherVersionNote(7).find("Ask whoever sent it for the patch"), std::string::npos);
}

// "Copy link" makes no link of what would not generate, nor of flags that
// would be read as another game.
TEST(ShareLink, NoLinkOfSettingsThatWouldNotMakeTheGameShown) {
    // The last two cases would make a valid link but of another game: a trailing blank is dropped
    // when the code is read, and empty flags read as the code 0.
    const std::vector<std::pair<GameSettings, std::string>> cases{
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
    // A fresh FlagsCode has every switch clear, so the hint appears until the tournament code
    // ticks its switches.
    FlagsCode code;
    EXPECT_NE(noOptionNote(code).find("the game will be nearly unchanged: try Tournament"), std::string::npos);
    code.useTournamentFlags();
    EXPECT_EQ(noOptionNote(code), "");

    // Each note quotes the typed text untrimmed, names the code the box shows after decoding, and
    // gives one reason.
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
        // The focus comes first, so the text is not decoded while it is set. It is decoded once,
        // on losing focus, as when a player types a code and leaves the box.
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
