/*
 * Checks the input rules the front ends share: the image path, the seed text, the colour by number
 * or name, and settings kept either in a line-based file or in the page's storage as JSON.
 * parseSettings and formatSettings round-trip the file's four lines. saveSettingsFile and
 * loadSettingsFile move them to disk, where saving returns an error on failure, creates a missing
 * folder, writes through a link and will not write over a folder.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/temp_folder.h"
#include "workflow/colour_list.h"
#include "workflow/input_checks.h"
#include "workflow/messages.h"
#include "workflow/settings_file.h"

namespace brimvale {
namespace {

// A settings file's contents: the path, the game's flags and music, the
// spoiler log switch.
SettingsFile kept(std::string path, std::string flags, bool music, bool spoiler = false) {
    // Seed empty and colour 0 in the game settings, since formatSettings writes neither.
    return {std::move(path), {{}, std::move(flags), music, 0}, spoiler};
}

TEST(InputChecks, PathNeedsFourCharactersAndALowerCaseNesEnding) {
    // Under four characters is no file at all; the ending is matched case-sensitively, and .nes
    // alone passes.
    EXPECT_EQ(checkInputPath(""), PathProblem::noFile);
    EXPECT_EQ(checkInputPath("a.n"), PathProblem::noFile);
    EXPECT_EQ(checkInputPath(".nes"), PathProblem::none);
    EXPECT_EQ(checkInputPath("/roms/game.nes"), PathProblem::none);
    EXPECT_EQ(checkInputPath("game.NES"), PathProblem::notNesFile);
    EXPECT_EQ(checkInputPath("game.zip"), PathProblem::notNesFile);
    EXPECT_EQ(checkInputPath("/roms/game"), PathProblem::notNesFile);
    EXPECT_EQ(pathMessage(PathProblem::noFile), messages::kSelectFile);
    EXPECT_EQ(pathMessage(PathProblem::notNesFile), messages::kOnlyNesFiles);
}

TEST(InputChecks, SeedIsDigitsOnlyWithinRange) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> value;
        SeedProblem problem;
    } cases[] = {
        {"42", 42, SeedProblem::none},
        {" \t42\r\n ", 42, SeedProblem::none},
        {"007", 7, SeedProblem::none},
        {"0", 0, SeedProblem::none},
        {"9223372036854775807", INT64_MAX, SeedProblem::none},
        {"0009223372036854775807", INT64_MAX, SeedProblem::none},
        {"9223372036854775808", std::nullopt, SeedProblem::tooLarge},
        {"99999999999999999999", std::nullopt, SeedProblem::tooLarge},
        {"", std::nullopt, SeedProblem::empty},
        {"   ", std::nullopt, SeedProblem::empty},
        {"4 2", std::nullopt, SeedProblem::notDigits},
        {"-5", std::nullopt, SeedProblem::notDigits},
        {"+5", std::nullopt, SeedProblem::notDigits},
        {"4.0", std::nullopt, SeedProblem::notDigits},
        {"99999999999999999999x", std::nullopt, SeedProblem::notDigits},
    };
    // Blanks, tabs and line ends around the digits are ignored and leading zeros allowed; an inner
    // blank, a sign or a point is notDigits, and a non-digit is reported before size, as the last
    // case shows. INT64_MAX parses, and one more is tooLarge.
    for (const auto& c : cases) {
        const ParsedSeed parsed = parseSeed(c.text);
        EXPECT_EQ(parsed.value, c.value) << c.text;
        EXPECT_EQ(parsed.problem, c.problem) << c.text;
    }
}

TEST(InputChecks, ColoursByNumberOrName) {
    // Numbers 0 to 10 and names in the list are accepted; 11, a negative and an unknown name give
    // nullopt.
    EXPECT_EQ(colourIndex("0"), 0);
    EXPECT_EQ(colourIndex("10"), 10);
    EXPECT_EQ(colourIndex("midnight blue"), 7);
    EXPECT_EQ(colourIndex("Random"), 10);
    EXPECT_EQ(colourIndex("11"), std::nullopt);
    EXPECT_EQ(colourIndex("-1"), std::nullopt);
    EXPECT_EQ(colourIndex("Purple"), std::nullopt);
}

TEST(SettingsFile, ReadsWithTheLoadRules) {
    struct Case {
        const char* content;
        SettingsFile expected;
    } cases[] = {
        {"/roms/game.nes\nJYHGV\n1\n", kept("/roms/game.nes", "JYHGV", true)},
        {"/roms/game.nes\nJYHGV\n0\n", kept("/roms/game.nes", "JYHGV", false)},
        {"/roms/game.nes\nJYHGV\n1", kept("/roms/game.nes", "JYHGV", false)},  // read up to the end
        {"/roms/game.nes\r\nJYHGV \r\n1\r\n", kept("/roms/game.nes", "JYHGV ", true)},
        {"/roms/game.nes\n", kept("/roms/game.nes", "", false)},
        {"/roms/game.nes", kept("/roms/game.nes", "", false)},
        {"", kept("", "", false)},
        {"a\nb\nxyz\n", kept("a", "b", false)},
        {"a\nb\n  7 \n", kept("a", "b", true)},
        // The spoiler log's line, after the three; a three-line file leaves it off.
        {"/roms/game.nes\nJYHGV\n1\n1\n", kept("/roms/game.nes", "JYHGV", true, true)},
        {"/roms/game.nes\nJYHGV\n0\n1", kept("/roms/game.nes", "JYHGV", false, true)},
        {"/roms/game.nes\nJYHGV\n1\n0\n", kept("/roms/game.nes", "JYHGV", true, false)},
        {"/roms/game.nes\nJYHGV\n1 \r\n 2\r\n", kept("/roms/game.nes", "JYHGV", true, true)},
        {"a\nb\n1\n\n1\n", kept("a", "b", true, false)},  // the fourth line is blank
        {"a\nb\n1\nyes\n", kept("a", "b", true, false)},
        {"a\nb\nxyz\n1\n", kept("a", "b", false, false)},  // a broken third line ends the reading
    };
    // From the cases: the music line counts only when it ends in a newline and holds a nonzero
    // number, blanks allowed; a third line that is not a number stops the reading. The fourth line
    // is true for a nonzero number even without a newline, and false when blank or a word. CR is
    // dropped from line ends, but a blank before it stays in the flags.
    for (const auto& c : cases) {
        EXPECT_EQ(parseSettings(c.content), c.expected) << c.content;
    }
}

TEST(SettingsFile, SavesWholeAndReadsBack) {
    test_support::TempFolder folder;
    const auto file = folder.path() / "BrimvaleRandomizer" / "randomizerSettings.txt";
    EXPECT_FALSE(loadSettingsFile(file));
    const SettingsFile settings = kept("/roms/game.nes", "JYHGV", true, true);
    // A falsy result is success; the missing BrimvaleRandomizer folder is created on the way.
    ASSERT_FALSE(saveSettingsFile(file, settings));
    EXPECT_EQ(formatSettings(settings), "/roms/game.nes\nJYHGV\n1\n1\n");
    EXPECT_EQ(loadSettingsFile(file), settings);
    EXPECT_EQ(parseSettings(formatSettings(kept("p", "f", false, true))), kept("p", "f", false, true));
    ASSERT_FALSE(saveSettingsFile(file, kept("other", "0", false)));
    EXPECT_EQ(loadSettingsFile(file), kept("other", "0", false));
    // Saving twice leaves nothing but that folder at the top of the temp area.
    EXPECT_EQ(folder.fileNames(), std::vector<std::string>{"BrimvaleRandomizer"});
    // A folder in the file's place is no settings at all.
    EXPECT_FALSE(loadSettingsFile(folder.path()));
}

// The page's storage: what the page wrote before the module did reads the
// same; what the module writes is that text; anything else is no settings.
TEST(SettingsFile, PageStorageReadsWhatThePageKept) {
    const std::string kept = R"({"flags":"JYHGV","music":true,"spoiler":false,"colour":3})";
    // Fields are written in the order flags, music, spoiler, colour, so the text matches what the
    // page stored.
    EXPECT_EQ(pageStorageText({"", "JYHGV", true, 3}, false), kept);
    struct Case {
        std::string text;
        std::optional<SettingsFile> read;
    };
    const Case cases[] = {
        {kept, SettingsFile{"", {"", "JYHGV", true, 3}, false}},
        {"{\"flags\":\" a\\\"b\\u200b\",\"music\":false,\"spoiler\":true}",
         SettingsFile{"", {"", " a\"b\xE2\x80\x8B", false, -1}, true}},
        {R"({"flags":"0","music":false,"spoiler":"yes","colour":11})", SettingsFile{"", {"", "0", false, -1}, false}},
        {R"({"flags":"0","music":false,"colour":2.5})", SettingsFile{"", {"", "0", false, -1}, false}},
        {R"({"flags":"0","music":1})", std::nullopt},
        {R"({"music":true})", std::nullopt},
        {R"(["JYHGV",true])", std::nullopt},
        {"", std::nullopt},
        {"{\"flags\":\"JY", std::nullopt},
    };
    // From the cases: flags and a boolean music are required, JSON escapes decode to UTF-8, a
    // non-boolean spoiler reads as false, and a colour that is missing, out of range or not whole
    // reads as -1. Anything that is not such an object gives nullopt.
    for (const Case& c : cases) EXPECT_EQ(readPageStorage(c.text), c.read) << c.text;
    const GameSettings odd{"", "caf\xC3\xA9 \x01\"", false, 10};
    // Control characters, quotes and non-ASCII flags survive the write and read back.
    EXPECT_EQ(readPageStorage(pageStorageText(odd, true)), (SettingsFile{"", odd, true}));
}

// A settings file behind a link is saved where the link leads and the link
// stays; one in the way that is no regular file is not replaced.
TEST(SettingsFile, SavesThroughALinkAndNeverOverAFolder) {
    test_support::TempFolder folder;
    const auto dotfile = folder.path() / "dotfiles" / "randomizerSettings.txt";
    std::filesystem::create_directories(dotfile.parent_path());
    const auto file = folder.path() / "BrimvaleRandomizer" / "randomizerSettings.txt";
    std::filesystem::create_directories(file.parent_path());
    std::filesystem::create_symlink(dotfile, file);
    // Saving through the link writes the file it points to and leaves the link in place.
    ASSERT_FALSE(saveSettingsFile(file, kept("/roms/game.nes", "JYHGV", true)));
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    EXPECT_EQ(loadSettingsFile(dotfile), kept("/roms/game.nes", "JYHGV", true));

    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    // A folder in the file's place makes saving return an error, and the folder is left empty.
    EXPECT_TRUE(saveSettingsFile(file, kept("/roms/game.nes", "JYHGV", true)));
    EXPECT_TRUE(std::filesystem::is_directory(file));
    EXPECT_TRUE(std::filesystem::is_empty(file));
}

}  // namespace
}  // namespace brimvale
