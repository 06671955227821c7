// A settings file that is unreadable, missing, a folder, garbage or cut
// short: the window starts with the defaults, or with what could be read.
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/run_process.h"
#include "support/temp_folder.h"
#include "workflow/settings_file.h"

namespace brimvale {
namespace {

// A settings file's contents: the path, the game's flags and music, the
// spoiler log switch.
SettingsFile kept(std::string path, std::string flags, bool music, bool spoiler = false) {
    return {std::move(path), {{}, std::move(flags), music, 0}, spoiler};
}

namespace fs = std::filesystem;
using test_support::TempFolder;

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

TEST(SettingsFileBadInputs, NothingToReadGivesNoSettings) {
    TempFolder folder;
    EXPECT_EQ(loadSettingsFile(folder.path() / "randomizerSettings.txt"), std::nullopt);  // not there yet
    fs::create_directory(folder.path() / "folder.txt");
    EXPECT_EQ(loadSettingsFile(folder.path() / "folder.txt"), std::nullopt);
    // Far larger than three lines can be: not read at all.
    const auto huge = folder.write("huge.txt", std::vector<std::uint8_t>(2 * 1024 * 1024, 'a'));
    EXPECT_EQ(loadSettingsFile(huge), std::nullopt);
}

// root reads any file, so the case runs as the unprivileged user when the
// tests run as root.
TEST(SettingsFileBadInputs, UnreadableFileGivesNoSettings) {
    TempFolder folder;
    const auto file = folder.write("randomizerSettings.txt", bytesOf("/roms/game.nes\nJYHGV\n1\n"));
    fs::permissions(file, fs::perms::none);
    if (::geteuid() != 0) {
        EXPECT_EQ(loadSettingsFile(file), std::nullopt);
        return;
    }
    const auto nobody = test_support::nobodyIds();
    if (!nobody) {
        GTEST_SKIP() << "running as root without a user nobody: root reads any file";
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody->gid) != 0 || ::setuid(nobody->uid) != 0) {
            ::_exit(77);
        }
        ::_exit(loadSettingsFile(file) == std::nullopt ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) {
        GTEST_SKIP() << "cannot switch to the user nobody";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0) << "an unreadable settings file was read";
}

TEST(SettingsFileBadInputs, DamagedContentGivesWhatCouldBeRead) {
    struct Case {
        std::string content;
        SettingsFile expected;
    };
    const std::string garbage("\x00\xFF\x7F\x01\x02garbage\x9C", 11);
    const Case cases[] = {
        {"", SettingsFile{}},
        {"/roms/game.nes", kept("/roms/game.nes", "", false)},
        {"/roms/game.nes\n", kept("/roms/game.nes", "", false)},
        {"/roms/game.nes\nJYHGV", kept("/roms/game.nes", "JYHGV", false)},
        {"/roms/game.nes\nJYHGV\n", kept("/roms/game.nes", "JYHGV", false)},
        {"/roms/game.nes\nJYHGV\n1", kept("/roms/game.nes", "JYHGV", false)},  // the number must be followed by more
        {"/roms/game.nes\nJYHGV\nyes\n", kept("/roms/game.nes", "JYHGV", false)},
        {"/roms/game.nes\nJYHGV\n99999999999999999999999\n", kept("/roms/game.nes", "JYHGV", false)},
        {garbage, kept(garbage, "", false)},
        {garbage + "\n" + garbage + "\n\x01\n", kept(garbage, garbage, false)},
        {"\r\n\r\n1\r\n", kept("", "", true)},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.content));
        EXPECT_EQ(parseSettings(c.content), c.expected);
        const auto file = folder.write("randomizerSettings.txt", bytesOf(c.content));
        EXPECT_EQ(loadSettingsFile(file), c.expected);
    }
}

}  // namespace
}  // namespace brimvale
