#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "cli/command_line.h"
#include "core/bps_patch.h"
#include "core/crc32.h"
#include "core/diagnostics.h"
#include "core/image_file.h"
#include "core/image_identity.h"
#include "core/race_seal.h"
#include "core/version.h"
#include "steps/patches/hash_code.h"
#include "steps/patches/hash_symbols.h"
#include "support/bps_apply.h"
#include "support/run_process.h"
#include "support/synthetic_image.h"
#include "support/temp_folder.h"
#include "workflow/door.h"
#include "workflow/flags_code.h"
#include "workflow/messages.h"
#include "workflow/received_patch.h"
#include "workflow/share_link.h"

namespace brimvale {
namespace {

using test_support::TempFolder;

struct CliRun {
    int code;
    std::string out;
    std::string err;
};

CliRun runWith(Diagnostics* diagnostics, std::vector<std::string> args, bool errIsTerminal = false) {
    args.insert(args.begin(), "brimvale-randomizer-cli");
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    std::ostringstream out;
    std::ostringstream err;
    const int code = runCommandLine(static_cast<int>(argv.size()), argv.data(), out, err, diagnostics, errIsTerminal);
    return {code, out.str(), err.str()};
}

CliRun run(std::vector<std::string> args) { return runWith(nullptr, std::move(args)); }

class CommandLine : public ::testing::Test {
protected:
    TempFolder folder;
    std::vector<std::uint8_t> image = test_support::buildSyntheticImage(5);
    std::string rom = folder.write("game.nes", image).string();
    std::string log = (folder.path() / "log.txt").string();
};

TEST_F(CommandLine, GeneratesAndPrintsTheOutputPath) {
    const CliRun r = run({"--rom", rom, "--seed", " 007 ", "--flags", "jyhgv", "--color", "Plum", "--log", log});
    const auto expected = (folder.path() / "game_7_CX0UN.nes").string();
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, expected + "\n" + log + "\n");  // every file the run made, the log last
    const auto output = test_support::readFile(expected);
    ASSERT_EQ(output.size(), image.size());
    EXPECT_EQ(output[0x3782C], 0x03);
    EXPECT_EQ(test_support::readFile(rom), image);
}

// The flags text is read as the window's flags box reads a typed code; when
// the text given is not exactly that code, standard error says so, with the
// code most likely meant.
TEST_F(CommandLine, DecodesFlagsAsTheWindowDoesAndSaysWhenTheCodeDiffers) {
    struct Case {
        std::vector<std::string> flags;  // the --flags option, none for the default
        std::string shown;
        std::string note;  // the line on standard error, empty for none
    };
    const Case cases[] = {
        {{"--flags", "JYHGV"}, "JYHGV", ""},
        {{}, "0", ""},
        // Typed into a fresh window, 01 ticks a switch and is shown as its code.
        {{"--flags", "01"}, "1", "--flags \"01\" is read as 1: a code has no leading zeros."},
        {{"--flags", "jyhgv"},
         "CX0UN",
         "--flags \"jyhgv\" is read as CX0UN: codes are upper case. For JYHGV, give --flags JYHGV."},
        {{"--flags", "A/B"},
         "9ZB",
         "--flags \"A/B\" is read as 9ZB: the flags box shows the code of the switches it turns on."},
        {{"--flags", " CX0UN\t"},
         "CX0UN",
         "--flags \" CX0UN<U+0009>\" is read as CX0UN: characters other than the code's digits are no part of a "
         "code."},
        // No switch ticked: the box keeps the text, which names the game.
        {{"--flags", "00"}, "00", "--flags \"00\" is read as 0: a code has no leading zeros. For 0, give --flags 0."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        std::vector<std::string> args{"--rom", rom, "--seed", "42"};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        const CliRun r = run(args);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, (folder.path() / ("game_42_" + c.shown + ".nes")).string() + "\n");
        EXPECT_EQ(r.err.find("is read as") != std::string::npos, !c.note.empty()) << r.err;
        if (!c.note.empty()) {
            EXPECT_EQ(r.err.rfind(c.note + "\n", 0), 0u) << r.err;
        }
    }
    // The hash symbols come from the text as shown.
    const auto output = test_support::readFile(folder.path() / "game_42_JYHGV.nes");
    EXPECT_EQ(output[0x3E941], 0x9B);
}

TEST_F(CommandLine, RefusesBadInputWithTheWindowsMessages) {
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string_view message;
    } cases[] = {
        {{"--rom", "a.n", "--seed", "1"}, 1, messages::kSelectFile},
        {{"--rom", (folder.path() / "game.NES").string(), "--seed", "1"}, 1, messages::kOnlyNesFiles},
        {{"--rom", rom, "--seed", "4 2"}, 1, messages::kBadSeed},
        {{"--rom", rom, "--seed", "-5"}, 1, messages::kBadSeed},
        {{"--rom", rom, "--seed", "99999999999999999999"}, 1, "9223372036854775807"},
        {{"--rom", (folder.path() / "missing.nes").string(), "--seed", "1"}, 1, messages::kUnexpectedError},
        {{"--rom", rom}, 2, "--seed"},
        {{"--seed", "1"}, 2, "--rom"},
        {{"--hash-only", "--seed", "x"}, 1, messages::kBadSeed},
        {{"--rom", rom, "--seed", "1", "--color", "Purple"}, 2, "colour"},
        {{"--rom", rom, "--seed", "1", "--bogus"}, 2, "bogus"},
        {{"--rom", rom, "--seed", "1", "--count", "0"}, 2, "--count"},
        {{"--rom", rom, "--seed", "1", "--count", "two"}, 2, "--count"},
        {{"--rom", rom, "--seed", "1", "--count", "99999999999999999999"}, 2, "--count"},
        // The last seed of a batch would pass the largest seed.
        {{"--rom", rom, "--seed", "9223372036854775807", "--count", "2"}, 1, "9223372036854775807 + 1"},
        {{"--rom", rom, "--seed", "9223372036854775000", "--count", "900"}, 1, messages::kBadSeed},
    };
    for (const auto& c : cases) {
        const CliRun r = run(c.args);
        EXPECT_EQ(r.code, c.code) << c.args[1];
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    EXPECT_EQ(folder.fileNames(), std::vector<std::string>{"game.nes"});
    EXPECT_NE(run({"--rom", (folder.path() / "missing.nes").string(), "--seed", "1"}).err.find("does not exist"),
              std::string::npos);
}

TEST_F(CommandLine, ShowsTheHashAndTheImageItRanOn) {
    const CliRun r = run({"--rom", rom, "--seed", "42", "--flags", "JYHGV", "--log", log});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("Hash: 1000, Fire Flower, Note Block, Mushroom, 8000, 2000\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("This image is not the US revision 1 cartridge (CRC-32 "), std::string::npos) << r.err;

    // Only the seed and flags text count: no image is read or written.
    const auto files = folder.fileNames();
    const CliRun hash = run({"--hash-only", "--seed", "42", "--flags", "JYHGV"});
    EXPECT_EQ(hash.code, 0) << hash.err;
    EXPECT_EQ(hash.out, "1000, Fire Flower, Note Block, Mushroom, 8000, 2000\n");
    EXPECT_EQ(
        run({"--hash-only", "--rom", (folder.path() / "missing.nes").string(), "--seed", "42", "--flags", "JYHGV"}).out,
        hash.out);
    EXPECT_EQ(run({"--hash-only", "--seed", "42"}).out, "8000, Fire Flower, Note Block, 1000, 4000, 8000\n");
    EXPECT_EQ(folder.fileNames(), files);
}

TEST_F(CommandLine, SpoilerIsWrittenBesideTheOutputAndChangesNoByte) {
    const std::vector<std::string> args{"--rom", rom, "--seed", "42", "--flags", "JYHGV", "--music", "--log", log};
    const CliRun plain = run(args);
    ASSERT_EQ(plain.code, 0) << plain.err;
    const std::string outputPath = (folder.path() / "game_42_JYHGV.nes").string();
    const auto without = test_support::readFile(outputPath);

    auto withSpoiler = args;
    withSpoiler.push_back("--spoiler");
    const CliRun r = run(withSpoiler);
    ASSERT_EQ(r.code, 0) << r.err;
    const auto text = folder.path() / "game_42_JYHGV.spoiler.txt";
    const auto json = folder.path() / "game_42_JYHGV.spoiler.json";
    const auto html = folder.path() / "game_42_JYHGV.spoiler.html";
    EXPECT_EQ(r.out,
              outputPath + "\n" + text.string() + "\n" + json.string() + "\n" + html.string() + "\n" + log + "\n");
    EXPECT_EQ(test_support::readFile(outputPath), without);

    const auto textBytes = test_support::readFile(text);
    const std::string spoiler(textBytes.begin(), textBytes.end());
    EXPECT_EQ(spoiler.rfind("Brimvale Randomizer spoiler log\n", 0), 0u) << spoiler.substr(0, 200);
    EXPECT_NE(spoiler.find("\nSettings\n  Hash     1000, Fire Flower, Note Block"), std::string::npos);
    const auto jsonBytes = test_support::readFile(json);
    EXPECT_TRUE(nlohmann::json::accept(std::string(jsonBytes.begin(), jsonBytes.end())));
    // A second, independent reader where one is installed.
    const std::string python =
        "python3 -c \"import json,sys; json.load(open(sys.argv[1]))\" '" + json.string() + "' 2>/dev/null";
    const int status = std::system(("command -v python3 >/dev/null && " + python).c_str());
    if (std::system("command -v python3 >/dev/null") == 0) {
        EXPECT_EQ(status, 0) << "python3 refused the spoiler's JSON";
    }
    // The maps: one document with the eight worlds and the text spoiler in it.
    const auto htmlBytes = test_support::readFile(html);
    const std::string page(htmlBytes.begin(), htmlBytes.end());
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u) << page.substr(0, 100);
    for (int world = 1; world <= 8; ++world) {
        EXPECT_NE(page.find("World " + std::to_string(world)), std::string::npos) << world;
    }
    EXPECT_NE(page.find("Brimvale Randomizer spoiler log"), std::string::npos);
    EXPECT_NE(page.find("1000, Fire Flower, Note Block"), std::string::npos);
}

// A companion file (patch, spoiler) that cannot be written leaves the image
// and the companions written before it: standard output lists them, standard
// error names what was kept and what not, with the kept image's hash, and the
// log holds the kept game's shuffle.
TEST_F(CommandLine, ACompanionThatCannotBeWrittenKeepsTheImageAndSaysWhich) {
    const auto at = [&](const std::string& name) { return (folder.path() / name).string(); };
    struct Case {
        const char* name;
        std::string blocked;  // a folder stands where this file would go
        std::vector<std::string> extra;
        std::vector<std::string> listed;
        std::vector<std::string> saying;
    };
    const Case cases[] = {
        {"spoiler JSON",
         "game_42_JYHGV.spoiler.json",
         {"--seed", "42", "--spoiler"},
         {"game_42_JYHGV.nes", "game_42_JYHGV.spoiler.txt"},
         {std::string(messages::kSpoilerWriteError), "Kept: " + at("game_42_JYHGV.nes"),
          "Kept: " + at("game_42_JYHGV.spoiler.txt"), "Not written: " + at("game_42_JYHGV.spoiler.json"),
          "Hash: 1000, Fire Flower"}},
        {"spoiler HTML",
         "game_42_JYHGV.spoiler.html",
         {"--seed", "42", "--spoiler"},
         {"game_42_JYHGV.nes", "game_42_JYHGV.spoiler.txt", "game_42_JYHGV.spoiler.json"},
         {std::string(messages::kSpoilerWriteError), "Kept: " + at("game_42_JYHGV.spoiler.json"),
          "Not written: " + at("game_42_JYHGV.spoiler.html"), "Hash: 1000, Fire Flower"}},
        {"patch",
         "game_42_JYHGV.bps",
         {"--seed", "42", "--patch", "--spoiler"},
         {"game_42_JYHGV.nes"},
         {std::string(messages::kUnexpectedError), "Kept: " + at("game_42_JYHGV.nes"),
          "Not written: " + at("game_42_JYHGV.bps"), "Not written: " + at("game_42_JYHGV.spoiler.txt"),
          "Not written: " + at("game_42_JYHGV.spoiler.json"), "Not written: " + at("game_42_JYHGV.spoiler.html"),
          "Hash: 1000, Fire Flower"}},
        {"spoiler JSON in a batch",
         "game_42_JYHGV.spoiler.json",
         {"--spoiler", "--count", "3", "--seed", "41"},
         {"game_41_JYHGV.nes", "game_41_JYHGV.spoiler.txt", "game_41_JYHGV.spoiler.json", "game_41_JYHGV.spoiler.html",
          "game_42_JYHGV.nes", "game_42_JYHGV.spoiler.txt"},
         {"Kept: " + at("game_42_JYHGV.nes"), "Not written: " + at("game_42_JYHGV.spoiler.json"),
          "The batch stops at seed 42; the game before it is kept."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& name : folder.fileNames()) {
            if (name != "game.nes") {
                std::filesystem::remove_all(folder.path() / name);
            }
        }
        std::filesystem::create_directory(folder.path() / c.blocked);
        std::vector<std::string> args{"--rom", rom, "--flags", "JYHGV", "--log", log};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const CliRun r = run(args);
        EXPECT_EQ(r.code, 1);
        std::string listed;
        for (const auto& name : c.listed) {
            listed += at(name) + "\n";
        }
        EXPECT_EQ(r.out, listed + log + "\n");
        for (const auto& piece : c.saying) {
            EXPECT_NE(r.err.find(piece), std::string::npos) << "message: " << r.err << "\nlacks: " << piece;
        }
        // Exactly the listed files (and the image and the folder in the way) are there.
        std::vector<std::string> expected{"game.nes", "log.txt", c.blocked};
        expected.insert(expected.end(), c.listed.begin(), c.listed.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(folder.fileNames(), expected);
        EXPECT_EQ(test_support::readFile(at("game_42_JYHGV.nes")).size(), image.size());
        EXPECT_GT(std::filesystem::file_size(log), 0u);
    }
}

// Standard output is for the paths of the files made and nothing else; a
// plain run writes the output file and nothing more, not even a log in the
// settings folder.
TEST_F(CommandLine, APlainRunPrintsOnlyThePathAndWritesOnlyTheOutput) {
    const TempFolder home;
    const char* savedHome = std::getenv("HOME");
    const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
    const std::string keptHome = savedHome ? savedHome : "";
    const std::string keptConfig = savedConfig ? savedConfig : "";
    ::setenv("HOME", home.path().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home.path() / ".config").c_str(), 1);
    const CliRun plain = run({"--rom", rom, "--seed", "42", "--flags", "JYHHB", "--music"});
    savedHome ? ::setenv("HOME", keptHome.c_str(), 1) : ::unsetenv("HOME");
    savedConfig ? ::setenv("XDG_CONFIG_HOME", keptConfig.c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");

    EXPECT_EQ(plain.code, 0);
    EXPECT_EQ(plain.out, (folder.path() / "game_42_JYHHB.nes").string() + "\n");
    EXPECT_EQ(plain.err.find("Reading file"), std::string::npos) << plain.err;
    EXPECT_EQ(folder.fileNames(), (std::vector<std::string>{"game.nes", "game_42_JYHHB.nes"}));
    EXPECT_TRUE(home.fileNames().empty());
}

TEST_F(CommandLine, VerboseShowsTheDiagnosticLinesAndLogWritesTheLog) {
    const CliRun verbose = run({"--rom", rom, "--seed", "42", "--flags", "JYHHB", "--verbose", "--log", log});
    EXPECT_EQ(verbose.code, 0);
    EXPECT_EQ(verbose.out, (folder.path() / "game_42_JYHHB.nes").string() + "\n" + log + "\n");
    EXPECT_EQ(verbose.err.rfind("Reading file\n", 0), 0u) << verbose.err;
    EXPECT_GT(std::filesystem::file_size(log), 0u);

    const auto missing = (folder.path() / "missing.nes").string();
    const CliRun failed = run({"--rom", missing, "--seed", "1", "--verbose"});
    EXPECT_EQ(failed.code, 1);
    EXPECT_EQ(failed.out, "");
    EXPECT_EQ(failed.err.rfind("Reading file\nError opening file.\n", 0), 0u) << failed.err;
    EXPECT_NE(failed.err.find(messages::kUnexpectedError), std::string::npos);
}

// A fault of any type inside the generation is reported as an internal
// fault with its text, with exit code 1 and nothing written.
TEST_F(CommandLine, AFaultInsideTheGenerationIsReportedAsInternal) {
    struct Throwing : Diagnostics {
        void line(DiagnosticStream, std::string_view) override { throw std::logic_error("injected fault"); }
    } throwing;
    const CliRun r = runWith(&throwing, {"--rom", rom, "--seed", "42"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(messages::kUnexpectedError), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(messages::failureDetail(ErrorKind::internal, {})), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("injected fault"), std::string::npos) << r.err;
    EXPECT_EQ(folder.fileNames(), std::vector<std::string>{"game.nes"});
}

TEST_F(CommandLine, PatchAppliesToTheImageAndGivesTheOutput) {
    const CliRun r = run({"--rom", rom, "--seed", "42", "--flags", "JYHHB", "--music", "--color", "10", "--patch"});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto output = folder.path() / "game_42_JYHHB.nes";
    const auto patchPath = folder.path() / "game_42_JYHHB.bps";
    EXPECT_EQ(r.out, output.string() + "\n" + patchPath.string() + "\n");
    EXPECT_NE(r.err.find("Hash: "), std::string::npos) << r.err;

    const auto patch = test_support::readFile(patchPath);
    EXPECT_LT(patch.size(), 12u * 1024u) << "a patch, not a copy of the image";
    const test_support::BpsApplied applied = test_support::applyBpsPatch(image, patch);
    ASSERT_TRUE(applied.target) << applied.error;
    EXPECT_TRUE(*applied.target == test_support::readFile(output));
    EXPECT_NE(applied.metadata.find("<seed>42</seed>"), std::string::npos);
}

// A batch writes each game as its own run would, patches included, and
// lists each file as it is written.
TEST_F(CommandLine, CountMakesOneGamePerSeedAsSingleRunsWould) {
    const CliRun batch = run({"--rom", rom, "--seed", "41", "--flags", "JYHGV", "--count", "3", "--patch"});
    ASSERT_EQ(batch.code, 0) << batch.err;
    std::string listed;
    for (const char* seed : {"41", "42", "43"}) {
        const auto name = folder.path() / ("game_" + std::string(seed) + "_JYHGV");
        listed += name.string() + ".nes\n" + name.string() + ".bps\n";
    }
    EXPECT_EQ(batch.out, listed);
    EXPECT_EQ(batch.err.find("Game "), std::string::npos) << "no progress off a terminal";

    const TempFolder single;
    const std::string singleRom = single.write("game.nes", image).string();
    for (const char* seed : {"41", "43"}) {
        ASSERT_EQ(run({"--rom", singleRom, "--seed", seed, "--flags", "JYHGV", "--patch"}).code, 0);
        for (const char* ending : {".nes", ".bps"}) {
            const std::string name = "game_" + std::string(seed) + "_JYHGV" + ending;
            EXPECT_TRUE(test_support::readFile(folder.path() / name) == test_support::readFile(single.path() / name))
                << name;
        }
    }
}

// A failed game ends the batch with its reason; the games before it stay
// and stay listed, none after it is made.
TEST_F(CommandLine, CountStopsAtTheFirstFailureAndKeepsTheFinishedGames) {
    std::filesystem::create_directory(folder.path() / "game_42_JYHGV.nes");
    const CliRun r = run({"--rom", rom, "--seed", "41", "--flags", "JYHGV", "--count", "3"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, (folder.path() / "game_41_JYHGV.nes").string() + "\n");
    EXPECT_NE(r.err.find("The game for seed 42 failed; the game before it is kept."), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(messages::failureDetail(ErrorKind::fileSystem, {})), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "game_43_JYHGV.nes"));
}

TEST_F(CommandLine, CountShowsProgressOnATerminalOnly) {
    const std::vector<std::string> args{"--rom", rom, "--seed", "1", "--flags", "0", "--count", "10"};
    const CliRun terminal = runWith(nullptr, args, true);
    ASSERT_EQ(terminal.code, 0) << terminal.err;
    EXPECT_NE(terminal.err.find("\rGame 1 of 10"), std::string::npos) << terminal.err;
    EXPECT_NE(terminal.err.find("\rGame 10 of 10\n"), std::string::npos) << terminal.err;
    EXPECT_EQ(std::count(terminal.out.begin(), terminal.out.end(), '\n'), 10);
    EXPECT_EQ(run({"--rom", rom, "--seed", "1", "--flags", "0", "--count", "9"}).err.find("Game "), std::string::npos);
    EXPECT_EQ(runWith(nullptr, {"--rom", rom, "--seed", "1", "--flags", "0", "--count", "9"}, true).err.find("Game "),
              std::string::npos);
}

// With --log, a batch that stops at a failure still writes the log, whole,
// holding the shuffle of the last game it made.
TEST_F(CommandLine, TheLogOfAStoppedBatchHoldsItsLastGame) {
    std::filesystem::create_directory(folder.path() / "game_43_JYHGV.nes");
    const CliRun r = run({"--rom", rom, "--seed", "41", "--flags", "JYHGV", "--count", "3", "--log", log});
    EXPECT_EQ(r.code, 1);
    const auto at = [&](const std::string& name) { return (folder.path() / name).string(); };
    EXPECT_EQ(r.out, at("game_41_JYHGV.nes") + "\n" + at("game_42_JYHGV.nes") + "\n" + log + "\n");

    const TempFolder single;
    const std::string singleRom = single.write("game.nes", image).string();
    const std::string singleLog = (single.path() / "log.txt").string();
    ASSERT_EQ(run({"--rom", singleRom, "--seed", "42", "--flags", "JYHGV", "--log", singleLog}).code, 0);
    EXPECT_GT(std::filesystem::file_size(log), 0u);
    EXPECT_TRUE(test_support::readFile(log) == test_support::readFile(singleLog));
}

// A log that cannot be written when the run ends is an error on standard
// error with exit 1; the games stay listed.
TEST_F(CommandLine, ALogThatCannotBeWrittenAtTheEndIsAnError) {
    // Something takes the log's name while the run goes on.
    struct TakeTheName : Diagnostics {
        std::string path;
        void line(DiagnosticStream, std::string_view) override { std::filesystem::create_directory(path); }
    } take;
    take.path = log;
    const CliRun r = runWith(&take, {"--rom", rom, "--seed", "42", "--flags", "JYHGV", "--log", log});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, (folder.path() / "game_42_JYHGV.nes").string() + "\n");
    EXPECT_NE(r.err.find("The debug log " + log + " could not be written."), std::string::npos) << r.err;
    EXPECT_EQ(folder.fileNames(), (std::vector<std::string>{"game.nes", "game_42_JYHGV.nes", "log.txt"}));
    EXPECT_TRUE(std::filesystem::is_directory(log));
}

// Temporaries left by a run that was killed are removed when a run writes
// into their folder again (those a running process holds stay: see
// SeparateProcesses). A name as long as the file system allows is written:
// the temporary name stays short.
TEST_F(CommandLine, RemovesStaleTemporariesAndWritesTheLongestNames) {
    const std::string output = "game_42_0.nes";
    const std::string stale = temporaryNameFor(output, 999999999, 0);
    const std::string ofThisProcess = temporaryNameFor(output, static_cast<long>(::getpid()), 7);  // but not held
    const std::string otherName = temporaryNameFor("game_43_0.nes", 999999999, 0);
    const std::string lookAlike = std::string(kTemporaryPrefix) + "notes-1-2.txt";  // not one of ours
    for (const std::string& name : {stale, ofThisProcess, otherName, lookAlike}) {
        folder.write(name, {1, 2, 3});
    }
    // The sweep's listing leaves the folder's access time as it was (older
    // than its last change, which a listing would otherwise update): a new
    // time would cost the output's sync one more write to the disk.
    const std::string place = folder.path().string();
    const timespec times[2] = {{946684800, 0}, {0, UTIME_OMIT}};
    ASSERT_EQ(::utimensat(AT_FDCWD, place.c_str(), times, 0), 0);
    ASSERT_EQ(run({"--rom", rom, "--seed", "42"}).code, 0);
    struct stat after {};
    ASSERT_EQ(::stat(place.c_str(), &after), 0);
    EXPECT_EQ(after.st_atim.tv_sec, 946684800);
    std::vector<std::string> left{lookAlike, "game.nes", output};
    std::sort(left.begin(), left.end());
    EXPECT_EQ(folder.fileNames(), left);

    const TempFolder longNames;
    const std::string stem(255 - std::string("_1_0.nes").size(), 'x');  // the output's name: 255 bytes
    const std::string longRom = longNames.write(stem + ".nes", image).string();
    const CliRun r = run({"--rom", longRom, "--seed", "1", "--patch"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(longNames.fileNames(), (std::vector<std::string>{stem + ".nes", stem + "_1_0.bps", stem + "_1_0.nes"}));
}

// On the command line a refusal leads with its reason, then the window's
// message for it.
TEST_F(CommandLine, ARefusalLeadsWithItsReason) {
    const std::string missing = (folder.path() / "none.nes").string();
    const CliRun r = run({"--rom", missing, "--seed", "1"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(
        r.err.rfind("The file " + missing + " does not exist.\n" + std::string(messages::kUnexpectedError) + "\n", 0),
        0u)
        << r.err;
    const CliRun large = run({"--rom", rom, "--seed", "99999999999999999999"});
    EXPECT_EQ(large.err.rfind(std::string(messages::kSeedTooLarge) + "\n" + std::string(messages::kBadSeed) + "\n", 0),
              0u)
        << large.err;
}

// A standard output that cannot be written is an error, not a success.
TEST_F(CommandLine, AStandardOutputThatCannotBeWrittenIsAnError) {
    struct Refusing : std::streambuf {
        int overflow(int) override { return traits_type::eof(); }
    };
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--rom", rom, "--seed", "42"},
                                               {"--rom", rom, "--seed", "42", "--count", "3", "--log", log},
                                               {"--hash-only", "--seed", "42"},
                                               {"--help"}}) {
        SCOPED_TRACE(args.back());
        std::vector<const char*> argv{"brimvale-randomizer-cli"};
        for (const auto& a : args) argv.push_back(a.c_str());
        Refusing refusing;
        std::ostream out(&refusing);
        std::ostringstream err;
        EXPECT_EQ(runCommandLine(static_cast<int>(argv.size()), argv.data(), out, err), 1);
        EXPECT_NE(err.str().find("Standard output could not be written"), std::string::npos) << err.str();
    }
    // The batch stops at its first game, and its log is not written.
    EXPECT_EQ(folder.fileNames(), (std::vector<std::string>{"game.nes", "game_42_0.nes"}));
}

// SIGINT, SIGTERM and SIGHUP stop a running batch between two games: the
// program lists the games it made, writes its log, leaves no temporary file
// and ends by the signal, as the shell expects. Under nohup a hangup is no
// reason to stop.
TEST_F(CommandLine, ASignalStopsABatchCleanly) {
    struct Case {
        int signal;
        bool hangupIgnored;  // started under nohup: a hangup changes nothing
    };
    const auto linesOf = [](const std::filesystem::path& file) {
        const auto bytes = test_support::readFile(file);
        std::vector<std::string> lines;
        std::string line;
        for (const std::uint8_t byte : bytes) {
            if (byte == '\n') {
                lines.push_back(line);
                line.clear();
            } else {
                line.push_back(static_cast<char>(byte));
            }
        }
        return lines;
    };
    for (const auto [signal, hangupIgnored] :
         {Case{SIGINT, false}, Case{SIGTERM, false}, Case{SIGHUP, false}, Case{SIGTERM, true}}) {
        SCOPED_TRACE(signal);
        SCOPED_TRACE(hangupIgnored ? "hangup ignored" : "");
        const TempFolder games;
        const TempFolder capture;
        const std::string batchRom = games.write("game.nes", image).string();
        const std::string batchLog = (games.path() / "log.txt").string();
        const std::string listing = (capture.path() / "listing.txt").string();
        const std::string program = test_support::cliProgram().string();
        const char* argv[] = {program.c_str(), "--rom", batchRom.c_str(), "--seed",  "1",    "--count",
                              "1000000",       "--log", batchLog.c_str(), "--patch", nullptr};
        std::fflush(nullptr);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (hangupIgnored) {
                std::signal(SIGHUP, SIG_IGN);
            }
            const int out = ::open(listing.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = ::open("/dev/null", O_WRONLY);
            if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) {
                ::_exit(126);
            }
            ::execv(argv[0], const_cast<char* const*>(argv));
            ::_exit(127);
        }
        const auto waitForGames = [&](std::size_t lines) {
            for (int tries = 0; tries < 2000 && linesOf(listing).size() < lines; ++tries) {
                ::usleep(10000);
            }
            return linesOf(listing).size() >= lines;
        };
        // The first game is listed: the batch is well under way.
        ASSERT_TRUE(waitForGames(1));
        if (hangupIgnored) {
            ASSERT_EQ(::kill(child, SIGHUP), 0);
            const std::size_t before = linesOf(listing).size();
            EXPECT_TRUE(waitForGames(before + 4)) << "two games more";
            int status = 0;
            EXPECT_EQ(::waitpid(child, &status, WNOHANG), 0) << "still running";
        }
        ASSERT_EQ(::kill(child, signal), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << status;
        EXPECT_EQ(WTERMSIG(status), signal);

        // Exactly the listed files are there besides the image, every one
        // whole, and the log is last among them.
        const std::vector<std::string> listed = linesOf(listing);
        ASSERT_FALSE(listed.empty());
        EXPECT_EQ(listed.back(), batchLog);
        std::vector<std::string> names{"game.nes"};
        for (const std::string& path : listed) {
            names.push_back(std::filesystem::path(path).filename().string());
        }
        std::sort(names.begin(), names.end());
        EXPECT_EQ(games.fileNames(), names);
        EXPECT_GE(listed.size(), 3u);
        EXPECT_EQ(listed.size() % 2, 1u) << "every game with its patch";
        for (std::size_t i = 0; i + 1 < listed.size(); i += 2) {
            EXPECT_EQ(std::filesystem::file_size(listed[i]), image.size()) << listed[i];
        }
    }
}

// A preset names its flags code: the run is the run with that code, by any
// spelling of the name; an unknown name, or a --flags that reads as another
// code, is a usage error that names what to give instead.
TEST_F(CommandLine, PresetGivesItsFlagsCode) {
    const auto hashOf = [](const std::string& flags) { return run({"--hash-only", "--seed", "9", "--flags", flags}); };
    for (std::size_t i = 0; i < kPresets.size(); ++i) {
        const std::string code(kPresetCodes[i].view());
        std::string dashed(kPresets[i].name);
        std::replace(dashed.begin(), dashed.end(), ' ', '-');
        for (const std::vector<std::string>& extra :
             {std::vector<std::string>{"--preset", std::string(kPresets[i].name)},
              std::vector<std::string>{"--preset", dashed},
              std::vector<std::string>{"--preset", dashed, "--flags", code}}) {
            std::vector<std::string> args{"--hash-only", "--seed", "9"};
            args.insert(args.end(), extra.begin(), extra.end());
            const CliRun r = run(args);
            EXPECT_EQ(r.code, 0) << dashed << r.err;
            EXPECT_EQ(r.out, hashOf(code).out) << dashed;
        }
    }
    // A generation with a preset writes the files the code's run writes.
    const CliRun made = run({"--rom", rom, "--seed", "3", "--preset", "everything"});
    ASSERT_EQ(made.code, 0) << made.err;
    EXPECT_EQ(made.out, (folder.path() / "game_3_JYHHB.nes").string() + "\n");

    struct Refused {
        std::vector<std::string> args;
        std::string says;
    };
    const Refused refused[] = {
        {{"--preset", "Hard"}, "Unknown preset \"Hard\": use one of \"Tournament\", \"Everything\""},
        {{"--preset", ""}, "Unknown preset \"\""},
        {{"--preset", "Tournament", "--flags", "JYHHB"}, "The preset \"Tournament\" is the flags code JYHGV"},
        // Read as another code, as the flags box reads it.
        {{"--preset", "Tournament", "--flags", "jyhgv"}, "are read as CX0UN"},
    };
    for (const Refused& c : refused) {
        std::vector<std::string> args{"--rom", rom, "--seed", "3"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliRun r = run(args);
        EXPECT_EQ(r.code, 2) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(folder.fileNames(), (std::vector<std::string>{"game.nes", "game_3_JYHHB.nes"}));
}

// --verbose offers the page's link to the game's settings after its hash;
// a plain run (in a build that names no page address) stays quiet.
TEST_F(CommandLine, VerboseOffersTheLinkOfTheGamesSettings) {
    const CliRun verbose =
        run({"--rom", rom, "--seed", "42", "--flags", "JYHGV", "--music", "--color", "Plum", "--verbose"});
    ASSERT_EQ(verbose.code, 0) << verbose.err;
    const std::string link =
        "\nLink to these settings: ?seed=42&flags=JYHGV&music=1&colour=9&version=" + std::to_string(kGeneratorVersion) +
        "&hash=";
    ASSERT_NE(verbose.err.find(link), std::string::npos) << verbose.err;
    // The link reads back as the game: its settings, this generator, no note.
    const std::size_t at = verbose.err.find(link) + link.find('?');
    const LinkReading read = readShareQuery(verbose.err.substr(at, verbose.err.find('\n', at) - at));
    EXPECT_EQ(read.settings, (GameSettings{"42", "JYHGV", true, 9}));
    EXPECT_EQ(read.generator, kGeneratorVersion);
    EXPECT_TRUE(read.notes.empty()) << verbose.err;
    const CliRun plain = run({"--rom", rom, "--seed", "43", "--flags", "JYHGV"});
    ASSERT_EQ(plain.code, 0) << plain.err;
    EXPECT_EQ(plain.err.find("Link"), std::string::npos) << plain.err;
    // A game named by flags that are not exactly a code has no link: the
    // page would read it as another game.
    const CliRun kept = run({"--rom", rom, "--seed", "44", "--flags", "00", "--verbose"});
    ASSERT_EQ(kept.code, 0) << kept.err;
    EXPECT_EQ(kept.err.find("Link to these settings"), std::string::npos) << kept.err;
    EXPECT_NE(kept.err.find("\nThe link would be read as another game: \"00\" is read as 0"), std::string::npos)
        << kept.err;
}

// A received patch: applied to the right image it writes the game beside
// the image, named as the generation named it, lists it and says it is
// verified; everything refused leaves the folder as it was.
TEST_F(CommandLine, ApplyPatchWritesTheVerifiedGameOrNothing) {
    const CliRun made = run({"--rom", rom, "--seed", "42", "--flags", "JYHHB", "--color", "3", "--patch"});
    ASSERT_EQ(made.code, 0) << made.err;
    const auto output = folder.path() / "game_42_JYHHB.nes";
    const auto generated = test_support::readFile(output);
    TempFolder player;
    const std::string mine = player.write("my game.nes", image).string();
    const std::string patch =
        player.write("sent.bps", test_support::readFile(folder.path() / "game_42_JYHHB.bps")).string();

    const CliRun applied = run({"--apply-patch", patch, "--rom", mine});
    ASSERT_EQ(applied.code, 0) << applied.err;
    const auto written = player.path() / "my game_42_JYHHB.nes";
    EXPECT_EQ(applied.out, written.string() + "\n");
    EXPECT_TRUE(test_support::readFile(written) == generated);
    EXPECT_EQ(applied.err, "The patch was applied: my game_42_JYHHB.nes.\nSeed: 42\nFlags: JYHHB\nHash: " +
                               patches::hashSymbolLine(42, "JYHHB") + "\nverified: this is seed 42 with flags JYHHB\n");

    // A patch of another program: named as no generation is, the reason first.
    std::vector<std::uint8_t> changed = generated;
    changed[0x2000] ^= 0xFF;
    const std::string foreign = player.write("race 3.bps", makeBpsPatch(image, changed, "<patch/>")).string();
    const CliRun unchecked = run({"--rom", mine, "--apply-patch", foreign});
    ASSERT_EQ(unchecked.code, 0) << unchecked.err;
    EXPECT_EQ(unchecked.out, (player.path() / "race 3 (not verified).nes").string() + "\n");
    EXPECT_EQ(unchecked.err.rfind("Not verified: the patch does not name the settings", 0), 0u) << unchecked.err;
    EXPECT_EQ(unchecked.err.find("Hash"), std::string::npos) << unchecked.err;

    const std::vector<std::uint8_t> other = test_support::buildSyntheticImage(3);
    const std::string otherImage = player.write("other.nes", other).string();
    // A patch named as the verified game it makes would be replaced by it.
    player.write("my game_42_JYHHB.nes", test_support::readFile(patch));
    const std::filesystem::path folderImage = player.path() / "sub" / "my game.nes";
    std::filesystem::create_directory(folderImage.parent_path());
    std::filesystem::create_directory(player.path() / "sub" / "my game_42_JYHHB.nes");
    std::filesystem::copy_file(mine, folderImage);
    const std::vector<std::string> before = player.fileNames();
    struct Refused {
        std::vector<std::string> args;
        int code;
        std::string says;
    };
    const Refused refused[] = {
        {{"--apply-patch", patch, "--rom", otherImage},
         1,
         "Not applied: this patch was made from another image (CRC-32 " + crcText(crc32(image)) + ")"},
        {{"--apply-patch", written.string(), "--rom", mine}, 1, "would replace the patch"},
        {{"--apply-patch", patch, "--rom", folderImage.string()}, 1, "a folder of that name is in the way"},
        {{"--apply-patch", (player.path() / "none.bps").string(), "--rom", mine}, 1, "does not exist"},
        {{"--apply-patch", player.path().string(), "--rom", mine}, 1, "is a folder, not a patch."},
        {{"--apply-patch", patch, "--rom", (player.path() / "game.zip").string()}, 1, "only patch .nes files"},
        {{"--apply-patch", patch, "--rom", mine, "--seed", "1"},
         2,
         "takes no option but --rom and --verbose, not --seed"},
        {{"--apply-patch", patch, "--rom", mine, "--patch"}, 2, "not --patch"},
        {{"--apply-patch", patch}, 2, "--rom is required"},
    };
    for (const Refused& c : refused) {
        const CliRun r = run(c.args);
        EXPECT_EQ(r.code, c.code) << c.says;
        // The reason leads, not a general sentence.
        EXPECT_NE(r.err.rfind(std::string(messages::kUnexpectedError), 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "") << c.says;
        EXPECT_EQ(player.fileNames(), before) << c.says;
    }
    EXPECT_EQ(test_support::readFile(mine), image);
}

// --apply-patch never writes over a file that is there: a patch whose bytes
// are not the game its metadata names goes under a new name each time, the
// player's own game of that name untouched and no hash claimed for it; a
// verified game finds its name free, or taken by the same game.
TEST_F(CommandLine, ApplyPatchNeverReplacesAnExistingFile) {
    TempFolder player;
    const std::string mine = player.write("GAME.NES", image).string();  // upper case is an image too
    ASSERT_EQ(run({"--rom", rom, "--seed", "43", "--flags", "JYHGV"}).code, 0);
    const auto seed43 = test_support::readFile(folder.path() / "game_43_JYHGV.nes");
    const std::string lying =
        player
            .write("sent.bps",
                   makeBpsPatch(image, seed43,
                                bpsPatchMetadata({"42", "JYHGV", false, 0}, patches::hashSymbolLine(42, "JYHGV"))))
            .string();
    const auto ownGame = player.write("GAME_42_JYHGV.nes", {1, 2, 3});

    for (const char* name : {"sent (not verified).nes", "sent (not verified 2).nes"}) {
        const CliRun r = run({"--apply-patch", lying, "--rom", mine});
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, (player.path() / name).string() + "\n");
        EXPECT_EQ(r.err.rfind("Not verified: the patch is not an unmodified output of this version", 0), 0u) << r.err;
        EXPECT_NE(r.err.find("The patch names seed 42, flags \"JYHGV\", which this version does not confirm."),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(r.err.find("Hash"), std::string::npos) << r.err;
        EXPECT_TRUE(test_support::readFile(player.path() / name) == seed43);
    }
    EXPECT_EQ(test_support::readFile(ownGame), (std::vector<std::uint8_t>{1, 2, 3}));

    // The genuine patch: refused over another file, accepted over the same game.
    ASSERT_EQ(run({"--rom", rom, "--seed", "42", "--flags", "JYHGV", "--patch"}).code, 0);
    const auto genuine = player.write("genuine.bps", test_support::readFile(folder.path() / "game_42_JYHGV.bps"));
    const CliRun taken = run({"--apply-patch", genuine.string(), "--rom", mine});
    EXPECT_EQ(taken.code, 1);
    EXPECT_EQ(taken.err.rfind("The file " + ownGame.string() + " is there already and holds another game", 0), 0u)
        << taken.err;
    EXPECT_EQ(test_support::readFile(ownGame), (std::vector<std::uint8_t>{1, 2, 3}));
    const auto game42 = test_support::readFile(folder.path() / "game_42_JYHGV.nes");
    player.write("GAME_42_JYHGV.nes", game42);
    const CliRun same = run({"--apply-patch", genuine.string(), "--rom", mine});
    EXPECT_EQ(same.code, 0) << same.err;
    EXPECT_EQ(same.out, ownGame.string() + "\n");
    EXPECT_NE(same.err.find("holds this very game already"), std::string::npos) << same.err;
    EXPECT_NE(same.err.find("Hash: " + patches::hashSymbolLine(42, "JYHGV") + "\n"), std::string::npos) << same.err;
}

// A patch made by another generator, or naming a hash its seed and flags do
// not give, is applied and said not to be verified, with why and what to do.
TEST_F(CommandLine, ApplyPatchSaysWhenAnotherGeneratorOrHashMadeIt) {
    ASSERT_EQ(run({"--rom", rom, "--seed", "42", "--flags", "JYHGV"}).code, 0);
    const auto game = test_support::readFile(folder.path() / "game_42_JYHGV.nes");
    const std::string settings = "<seed>42</seed><flags>JYHGV</flags><music>0</music><colour>0</colour>";
    const std::string hash = patches::hashSymbolLine(42, "JYHGV");
    const struct {
        std::string metadata;
        std::string reason;
    } cases[] = {
        {"<patch program=\"Brimvale Randomizer\" version=\"0.9\" generator=\"" + std::to_string(kGeneratorVersion + 1) +
             "\">" + settings + "</patch>",
         otherGeneratorReason(kGeneratorVersion + 1, "0.9")},
        {"<patch program=\"Brimvale Randomizer\" version=\"0.9\">" + settings + "</patch>", otherVersionReason("0.9")},
        {bpsPatchMetadata({"42", "JYHGV", false, 0}, "Coin, Coin, Coin, Coin, Coin, Coin"),
         otherHashReason("Coin, Coin, Coin, Coin, Coin, Coin", hash)},
    };
    for (const auto& c : cases) {
        TempFolder player;
        const std::string mine = player.write("game.nes", image).string();
        const std::string sent = player.write("sent.bps", makeBpsPatch(image, game, c.metadata)).string();
        const CliRun r = run({"--apply-patch", sent, "--rom", mine});
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, (player.path() / "sent (not verified).nes").string() + "\n");
        EXPECT_EQ(r.err.rfind("Not verified: " + c.reason + ". ", 0), 0u) << r.err;
        EXPECT_EQ(r.err.find("Hash"), std::string::npos) << r.err;
    }
    EXPECT_NE(otherGeneratorReason(kGeneratorVersion + 1, "0.9").find("to check it, use version \"0.9\""),
              std::string::npos);
}

TEST_F(CommandLine, AnswersHelpAndVersion) {
    const CliRun help = run({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("--rom"), std::string::npos);
    const CliRun version = run({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_NE(version.out.find(BRIMVALE_VERSION), std::string::npos);
}

}  // namespace
}  // namespace brimvale

namespace brimvale {
namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST_F(CommandLine, RaceIsMadeThenOpenedWithItsKeyFileAndTodayIsTheDatesGame) {
    const CliRun made = run({"--rom", rom, "--race", "--preset", "Tournament", "--music"});
    ASSERT_EQ(made.code, 0) << made.err;
    const auto files = linesOf(made.out);
    ASSERT_EQ(files.size(), 3u);
    const auto keyBytes = test_support::readFile(files[0]);
    const std::string key(keyBytes.begin(), keyBytes.end() - 1);
    EXPECT_NE(made.err.find("Key (keep it secret until the race is over): " + key), std::string::npos);
    const auto card = test_support::readFile(files[1]);
    EXPECT_NE(made.err.find("  Commitment: " + raceCommitment(*raceKeyDigests(key))), std::string::npos);
    EXPECT_NE(std::string(card.begin(), card.end()).find("Commitment: " + raceCommitment(*raceKeyDigests(key))), std::string::npos);

    // A key with one character changed, then the key itself.
    std::string wrong = key;
    wrong[0] = wrong[0] == '7' ? '8' : '7';
    const std::string wrongKey = folder.write("wrong.txt", {wrong.begin(), wrong.end()}).string();
    const CliRun refused = run({"--rom", rom, "--open-race", files[2], "--key", wrongKey});
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.out.empty());
    EXPECT_NE(refused.err.find("The key is refused."), std::string::npos) << refused.err;

    const CliRun opened = run({"--rom", rom, "--open-race", files[2], "--key", files[0]});
    ASSERT_EQ(opened.code, 0) << opened.err;
    const std::string seed = std::to_string(raceSeed(*raceKeyDigests(key)));
    const auto game = linesOf(opened.out);
    ASSERT_EQ(game.size(), 1 + workflow::kSpoilerFiles.size());
    EXPECT_EQ(game[0], (folder.path() / ("game_" + seed + "_JYHGV.nes")).string());
    EXPECT_NE(opened.err.find("Seed: " + seed + "\n"), std::string::npos);
    const auto applied = applyBpsPatch(image, test_support::readFile(files[2]));
    EXPECT_EQ(applied.target, test_support::readFile(game[0]));

    const auto today = workflow::todaysGame();
    const CliRun todays = run({"--rom", rom, "--today"});
    ASSERT_EQ(todays.code, 0) << todays.err;
    EXPECT_EQ(todays.out, (folder.path() / ("game_" + today->seed + "_JYHGV.nes")).string() + "\n");
    EXPECT_EQ(run({"--rom", rom, "--today", "--seed", "1"}).code, 2);
    EXPECT_EQ(run({"--rom", rom, "--race", "--open-race", files[2], "--key", files[0]}).code, 2);
    EXPECT_EQ(run({"--rom", rom, "--open-race", files[2]}).code, 2);
    const CliRun extra = run({"--rom", rom, "--race", "--spoiler"});
    EXPECT_EQ(extra.code, 2);
    EXPECT_EQ(extra.err.find("--race takes no --spoiler."), 0u) << extra.err;
}

}  // namespace
}  // namespace brimvale
