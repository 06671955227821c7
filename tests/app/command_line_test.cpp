/*
 * Tests the command-line entry point by calling runCommandLine in-process with argument lists and
 * capturing its exit code, standard output and standard error as strings. runWith builds the argv
 * array, and run is the same call with no diagnostics sink. Each test starts from a fixture that
 * writes a synthetic image as game.nes into a fresh temporary folder and picks a log path beside
 * it. The tests check exit codes (0 on success, 1 for refused input or failed runs, 2 for usage
 * errors). They also check that standard output holds only result paths or hashes, what standard
 * error says, and which files the folder holds afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "app/command_line.h"
#include "core/diagnostics.h"
#include "steps/patches/hash_code.h"
#include "support/synthetic_image.h"
#include "support/temp_folder.h"
#include "ui/messages.h"

namespace brimvale {
namespace {

using test_support::TempFolder;

struct CliRun {
    int code;
    std::string out;
    std::string err;
};

// The pointers in argv borrow from args, which is not changed after the loop and outlives the
// call, so they stay valid. A null diagnostics pointer is what run passes.
CliRun runWith(Diagnostics* diagnostics, std::vector<std::string> args) {
    // The program name goes first because argv[0] is the program, not an option.
    args.insert(args.begin(), "brimvale-randomizer-cli");
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    std::ostringstream out;
    std::ostringstream err;
    const int code = runCommandLine(static_cast<int>(argv.size()), argv.data(), out, err, diagnostics);
    return {code, out.str(), err.str()};
}

CliRun run(std::vector<std::string> args) { return runWith(nullptr, std::move(args)); }

class CommandLine : public ::testing::Test {
protected:
    // Members initialise in declaration order, and rom needs both folder and image, so these two
    // must stay declared above it.
    TempFolder folder;
    std::vector<std::uint8_t> image = test_support::buildSyntheticImage(5);
    std::string rom = folder.write("game.nes", image).string();
    std::string log = (folder.path() / "log.txt").string();
};

TEST_F(CommandLine, GeneratesAndPrintsTheOutputPath) {
    // The seed is given with spaces and leading zeros, yet the file is named with 7. The lowercase
    // flags appear in the name as a different code, not as typed.
    const CliRun r = run({"--rom", rom, "--seed", " 007 ", "--flags", "jyhgv", "--color", "Plum", "--log", log});
    const auto expected = (folder.path() / "game_7_CX0UN.nes").string();
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, expected + "\n");
    const auto output = test_support::readFile(expected);
    ASSERT_EQ(output.size(), image.size());
    EXPECT_EQ(output[0x3782C], 0x03);
    // Generation must leave the source image untouched.
    EXPECT_EQ(test_support::readFile(rom), image);
}

TEST_F(CommandLine, DecodesFlagsAsTheWindowDoes) {
    EXPECT_EQ(run({"--rom", rom, "--seed", "42", "--flags", "JYHGV", "--log", log}).out,
              (folder.path() / "game_42_JYHGV.nes").string() + "\n");
    // With no --flags the name carries 0.
    EXPECT_EQ(run({"--rom", rom, "--seed", "42", "--log", log}).out,
              (folder.path() / "game_42_0.nes").string() + "\n");
    // Typed into a fresh window, 01 ticks a switch and is shown as its code.
    EXPECT_EQ(run({"--rom", rom, "--seed", "42", "--flags", "01", "--log", log}).out,
              (folder.path() / "game_42_1.nes").string() + "\n");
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
    };
    for (const auto& c : cases) {
        const CliRun r = run(c.args);
        // Printing args[1] identifies which case failed.
        EXPECT_EQ(r.code, c.code) << c.args[1];
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    // None of the refused runs may leave a file behind.
    EXPECT_EQ(folder.fileNames(), std::vector<std::string>{"game.nes"});
    EXPECT_NE(run({"--rom", (folder.path() / "missing.nes").string(), "--seed", "1"}).err.find("does not exist"),
              std::string::npos);
}

TEST_F(CommandLine, ShowsTheHashAndTheImageItRanOn) {
    const CliRun r = run({"--rom", rom, "--seed", "42", "--flags", "JYHGV", "--log", log});
    ASSERT_EQ(r.code, 0) << r.err;
    // The synthetic image is not the expected cartridge, so the run warns about this on standard
    // error but still succeeds.
    EXPECT_NE(r.err.find("Hash: 1000, Fire Flower, Note Block, Mushroom, 8000, 2000\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("this image is not the US revision 1 cartridge (CRC-32 "), std::string::npos) << r.err;

    // Only the seed and flags text count: no image is read or written.
    const auto files = folder.fileNames();
    const CliRun hash = run({"--hash-only", "--seed", "42", "--flags", "JYHGV"});
    EXPECT_EQ(hash.code, 0) << hash.err;
    EXPECT_EQ(hash.out, "1000, Fire Flower, Note Block, Mushroom, 8000, 2000\n");
    // With --hash-only, a rom path that does not exist is ignored rather than refused.
    EXPECT_EQ(run({"--hash-only", "--rom", (folder.path() / "missing.nes").string(), "--seed", "42", "--flags",
                   "JYHGV"}).out,
              hash.out);
    // The same seed without flags gives a different hash.
    EXPECT_EQ(run({"--hash-only", "--seed", "42"}).out, "8000, Fire Flower, Note Block, 1000, 4000, 8000\n");
    EXPECT_EQ(folder.fileNames(), files);
}

// Standard output is for the paths of the files made and nothing else; a
// plain run writes the output file and nothing more, not even a log in the
// settings folder.
TEST_F(CommandLine, APlainRunPrintsOnlyThePathAndWritesOnlyTheOutput) {
    const TempFolder home;
    const char* savedHome = std::getenv("HOME");
    const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
    // These values are copied into strings because setenv may invalidate the pointers getenv
    // returned.
    const std::string keptHome = savedHome ? savedHome : "";
    const std::string keptConfig = savedConfig ? savedConfig : "";
    ::setenv("HOME", home.path().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home.path() / ".config").c_str(), 1);
    const CliRun plain = run({"--rom", rom, "--seed", "42", "--flags", "JYHHB", "--music"});
    // The variables are restored right after the run, and unset if they were absent, so later
    // tests see the original environment.
    savedHome ? ::setenv("HOME", keptHome.c_str(), 1) : ::unsetenv("HOME");
    savedConfig ? ::setenv("XDG_CONFIG_HOME", keptConfig.c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");

    EXPECT_EQ(plain.code, 0);
    EXPECT_EQ(plain.out, (folder.path() / "game_42_JYHHB.nes").string() + "\n");
    // Without --verbose no diagnostic lines reach standard error.
    EXPECT_EQ(plain.err.find("Reading file"), std::string::npos) << plain.err;
    EXPECT_EQ(folder.fileNames(), (std::vector<std::string>{"game.nes", "game_42_JYHHB.nes"}));
    // The empty home folder shows that nothing, including a settings-folder log, was written
    // there.
    EXPECT_TRUE(home.fileNames().empty());
}

TEST_F(CommandLine, VerboseShowsTheDiagnosticLinesAndLogWritesTheLog) {
    const CliRun verbose = run({"--rom", rom, "--seed", "42", "--flags", "JYHHB", "--verbose", "--log", log});
    EXPECT_EQ(verbose.code, 0);
    EXPECT_EQ(verbose.out, (folder.path() / "game_42_JYHHB.nes").string() + "\n");
    // rfind with position 0 tests that standard error starts with the first diagnostic line.
    EXPECT_EQ(verbose.err.rfind("Reading file\n", 0), 0u) << verbose.err;
    EXPECT_GT(std::filesystem::file_size(log), 0u);

    const auto missing = (folder.path() / "missing.nes").string();
    const CliRun failed = run({"--rom", missing, "--seed", "1", "--verbose"});
    EXPECT_EQ(failed.code, 1);
    EXPECT_EQ(failed.out, "");
    // A failing verbose run prints the diagnostic lines up to the failure before the error
    // message.
    EXPECT_EQ(failed.err.rfind("Reading file\nError opening file.\n", 0), 0u) << failed.err;
    EXPECT_NE(failed.err.find(messages::kUnexpectedError), std::string::npos);
}

// A fault of any type inside the generation is reported as an internal
// fault with its text, with exit code 1 and nothing written.
TEST_F(CommandLine, AFaultInsideTheGenerationIsReportedAsInternal) {
    // The first diagnostic line the generation emits throws, which simulates a fault deep inside
    // the run.
    struct Throwing : Diagnostics {
        void line(DiagnosticStream, std::string_view) override { throw std::logic_error("injected fault"); }
    } throwing;
    const CliRun r = runWith(&throwing, {"--rom", rom, "--seed", "42"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(messages::kUnexpectedError), std::string::npos) << r.err;
    // The internal-fault detail and the exception's own text must both appear.
    EXPECT_NE(r.err.find(messages::failureDetail(ErrorKind::internal, {})), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("injected fault"), std::string::npos) << r.err;
    EXPECT_EQ(folder.fileNames(), std::vector<std::string>{"game.nes"});
}

TEST_F(CommandLine, AnswersHelpAndVersion) {
    const CliRun help = run({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("--rom"), std::string::npos);
    const CliRun version = run({"--version"});
    EXPECT_EQ(version.code, 0);
    // The version output must contain the build's BRIMVALE_VERSION string.
    EXPECT_NE(version.out.find(BRIMVALE_VERSION), std::string::npos);
}

}  // namespace
}  // namespace brimvale
