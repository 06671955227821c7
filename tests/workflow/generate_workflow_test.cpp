/*
 * Checks the two ways a game comes out of the workflow: generate, which builds it in memory from a
 * request, and readImage followed by writeGame, which writes the image, patch and spoiler files
 * beside the input and reports each path to a listing callback before going on. The tests tie the
 * two together byte for byte, then check the order of refusals, what a failed spoiler write leaves
 * behind, a listing that stops the writing, and a patch asked for while the output buffer is the
 * read image itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "core/output_names.h"
#include "support/synthetic_image.h"
#include "support/temp_folder.h"
#include "workflow/input_checks.h"
#include "workflow/messages.h"
#include "workflow/door.h"
#include "workflow/flags_code.h"

namespace brimvale {
namespace {

using test_support::TempFolder;

// Every front end refuses in the same order with the same texts: the path,
// then the flags, then the seed; a refused seed comes after the path was
// accepted.
TEST(GenerateWorkflow, RefusesPathFlagsAndSeedInThatOrder) {
    struct Case {
        std::string path;
        std::string flags;
        std::string seed;
        std::string_view message;
        std::string_view reason;
        bool pathAccepted;
    } cases[] = {
        {"game.zip", "a/b", "x", "Error:  The Randomizer can currently only patch .nes files.", "", false},
        {"game.nes", "a/b", "x", messages::kBadFlags, "", false},
        {"game.nes", "JYHGV", " 4x", messages::kBadSeed, seedProblemReason(SeedProblem::notDigits), true},
        {"game.nes", "JYHGV", " ", messages::kBadSeed, "The seed is empty.", true},
        {"game.nes", "JYHGV", "9223372036854775808", messages::kBadSeed, messages::kSeedTooLarge, true},
    };
    // The first case is wrong in all three, so only the path may be reported; each later case puts
    // one more input right.
    for (const Case& c : cases) {
        workflow::GenerateRequest request{workflow::ImageBytes{c.path, test_support::buildSyntheticImage(1), {}},
                                          {c.seed, c.flags}};
        // An empty switch set for every case, so the texts alone decide the refusal.
        request.switches = SwitchSet();
        request.spoiler = true;
        const workflow::GenerateOutcome outcome = workflow::generate(request);
        ASSERT_TRUE(outcome.refusal) << c.path << " " << c.flags << " " << c.seed;
        // Messages are compared by prefix, so a refusal may add detail after the expected text.
        EXPECT_EQ(outcome.refusal->message.substr(0, c.message.size()), c.message);
        EXPECT_EQ(outcome.refusal->reason, c.reason);
        EXPECT_EQ(outcome.refusal->pathAccepted, c.pathAccepted);
        EXPECT_TRUE(outcome.output.empty());
    }
}

// A game made in memory and the same game written beside its file are the
// same files, byte for byte: image, patch and every spoiler file.
TEST(GenerateWorkflow, MakesInMemoryWhatItWritesToDisk) {
    TempFolder folder;
    const auto image = test_support::buildSyntheticImage(2);
    const std::string input = folder.write("game.nes", image).string();
    // JYHHB together with allOptionsOn ticks every coded switch, so the request and the direct
    // write agree on the options.
    const std::string flags = "JYHHB";
    const GameOptions options = allOptionsOn(3);

    workflow::GenerateRequest request{workflow::ImageBytes{input, image, {}},
                                      {"42", flags, options.musicChange, options.tunicColor}};
    request.switches = switchesOf(options);
    request.patch = true;
    request.spoiler = true;
    const workflow::GenerateOutcome memory = workflow::generate(request);
    ASSERT_FALSE(memory.refusal) << memory.refusal->reason;

    BrimvaleGenerator generator;
    auto read = workflow::readImage(generator, input);
    ASSERT_TRUE(std::holds_alternative<PreparedImage>(read));
    std::vector<std::uint8_t> output;
    std::vector<std::string> listed;
    // Both booleans set, so the image, the patch and every spoiler file are written, in the order
    // the checks below index.
    const workflow::WrittenGame game =
        workflow::writeGame(generator, {input, std::get<PreparedImage>(read), 42, flags, options, true, true}, output,
                            [&](const std::string& path) {
                                listed.push_back(path);
                                // Returning true lets writeGame go on to the next file.
                                return true;
                            });
    ASSERT_FALSE(game.failure) << game.failure->reason;
    EXPECT_TRUE(game.notWritten.empty());
    EXPECT_EQ(game.written, listed);
    ASSERT_EQ(game.written.size(), 2 + workflow::kSpoilerFiles.size());
    EXPECT_EQ(game.written[0], memory.outputPath);
    EXPECT_EQ(test_support::readFile(game.written[0]), memory.output);
    EXPECT_EQ(game.written[1], memory.patchName);
    EXPECT_EQ(test_support::readFile(game.written[1]), memory.patch);
    ASSERT_EQ(memory.spoiler.size(), workflow::kSpoilerFiles.size());
    for (std::size_t i = 0; i < memory.spoiler.size(); ++i) {
        EXPECT_EQ(game.written[2 + i], memory.spoiler[i].path);
        const auto bytes = test_support::readFile(memory.spoiler[i].path);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), memory.spoiler[i].text);
    }
}

// A spoiler file that cannot be written leaves the image and the files
// before it, names the missing ones and says why; a listing that fails
// stops the writing at once.
TEST(GenerateWorkflow, KeepsWhatWasWrittenWhenASpoilerFileFails) {
    TempFolder folder;
    const std::string input = folder.write("game.nes", test_support::buildSyntheticImage(1)).string();
    const std::string output = outputPathFor(input, 7, "0");
    const std::vector<std::string> spoilers = workflow::spoilerPathsFor(output);
    // A folder at the last spoiler path makes that write fail while the ones before it succeed.
    std::filesystem::create_directory(spoilers.back());  // a folder where the last file goes

    BrimvaleGenerator generator;
    auto read = workflow::readImage(generator, input);
    ASSERT_TRUE(std::holds_alternative<PreparedImage>(read));
    std::vector<std::uint8_t> bytes;
    const auto always = [](const std::string&) { return true; };
    const workflow::WrittenGame game = workflow::writeGame(
        generator, {input, std::get<PreparedImage>(read), 7, "0", GameOptions{}, true}, bytes, always);
    ASSERT_TRUE(game.failure);
    EXPECT_EQ(game.failure->message, messages::kSpoilerWriteError);
    EXPECT_EQ(game.image, output);
    std::vector<std::string> kept{output};
    // No patch was asked, so the kept list is the image and every spoiler file but the last.
    kept.insert(kept.end(), spoilers.begin(), spoilers.end() - 1);
    EXPECT_EQ(game.written, kept);
    EXPECT_EQ(game.notWritten, std::vector<std::string>{spoilers.back()});

    std::filesystem::remove(spoilers.back());
    std::vector<std::string> listed;
    const workflow::WrittenGame stopped =
        workflow::writeGame(generator, {input, std::get<PreparedImage>(read), 8, "0", GameOptions{}, true}, bytes,
                            [&](const std::string& path) {
                                listed.push_back(path);
                                // Returning false stops writeGame after the first listed path, the
                                // image, and this is not reported as a failure.
                                return false;
                            });
    EXPECT_FALSE(stopped.failure);
    EXPECT_EQ(listed, std::vector<std::string>{outputPathFor(input, 8, "0")});
    EXPECT_FALSE(std::filesystem::exists(workflow::spoilerPathsFor(listed[0]).front()));
}

// A patch is made from the image as read: asked for of a game made where the
// image was read, it is an internal fault and nothing is written.
TEST(GenerateWorkflow, RefusesAPatchFromAnImageGeneratedWhereItWasRead) {
    TempFolder folder;
    const auto image = test_support::buildSyntheticImage(1);
    const std::string input = folder.write("game.nes", image).string();
    BrimvaleGenerator generator;
    PreparedImage prepared = generator.prepareInput(image);
    const auto always = [](const std::string&) { return true; };
    const workflow::WrittenGame game = workflow::writeGame(
        generator, {input, prepared, 9, "JYHHB", allOptionsOn(10), false, true}, prepared.bytes, always);
    ASSERT_TRUE(game.failure);
    EXPECT_EQ(game.failure->kind, ErrorKind::internal);
    EXPECT_TRUE(game.written.empty());
    EXPECT_EQ(folder.fileNames(), (std::vector<std::string>{"game.nes"}));
    // The read image is unchanged, so the refusal came before any generating.
    EXPECT_TRUE(prepared.bytes == image);
}

}  // namespace
}  // namespace brimvale
