/*
 * Checks BrimvaleGenerator on files and in memory: how an output name is built from the input
 * path, seed and flags text, that generateGame writes one new file beside an untouched input, and
 * that randomizeImage is repeatable for a seed and changes with it. It also checks that unusable
 * images and failing file cases are refused with a readable lastError() and leave the folder as it
 * was. Each test builds its image with buildSyntheticImage, and file tests work inside a
 * TempFolder.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/brimvale_generator.h"
#include "core/hash_code.h"
#include "core/image_check.h"
#include "support/synthetic_image.h"
#include "support/temp_folder.h"

namespace brimvale {
namespace {

using testing::TempFolder;

// The cut is at the last dot of the whole path, even one in a folder name: "C:\my.roms\game"
// becomes "C:\my_42_JYHGV.nes". A path with no dot just gets the suffix, and the result always
// ends in ".nes". Empty flags still leave the trailing underscore, as in "game_42_.nes".
TEST(OutputName, CutsAtTheLastDotAndAppendsSeedAndFlags) {
    struct Case {
        std::string input;
        std::int64_t seed;
        std::string flags;
        std::string output;
    } cases[] = {
        {"C:\\roms\\game.nes", 42, "JYHGV", "C:\\roms\\game_42_JYHGV.nes"},
        {"C:\\my.roms\\game", 42, "JYHGV", "C:\\my_42_JYHGV.nes"},
        {"/roms/game", 42, "JYHGV", "/roms/game_42_JYHGV.nes"},
        {"/roms/game.nes", 42, "", "/roms/game_42_.nes"},
        {".nes", 7, "0", "_7_0.nes"},
        {"/roms/game.nes", -5, "0", "/roms/game_-5_0.nes"},
        {"/roms/game.nes", 9223372036854775807, "JYHHB", "/roms/game_9223372036854775807_JYHHB.nes"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(outputPathFor(c.input, c.seed, c.flags), c.output);
    }
    // INT64_MIN is checked on its own because its magnitude cannot be held in a positive int64, so
    // it cannot be printed by negating the value.
    EXPECT_EQ(toString(0), "0");
    EXPECT_EQ(toString(INT64_MIN), "-9223372036854775808");
}

TEST(Generation, WritesTheOutputBesideTheInputAndLeavesTheInputAlone) {
    TempFolder folder;
    const auto image = testing::buildSyntheticImage(3);
    const auto input = folder.write("game.nes", image);
    BrimvaleGenerator generator;
    const std::string output = generator.generateGame(input.string(), 42, "JYHGV", allOptionsOn(0));
    // ASSERT stops the test here, because the reads below need the returned path, and lastError()
    // is printed on failure.
    ASSERT_EQ(output, (folder.path() / "game_42_JYHGV.nes").string()) << generator.lastError();
    // Exactly two names are listed, so no temporary or extra file is left beside the output.
    EXPECT_EQ(folder.fileNames(), (std::vector<std::string>{"game.nes", "game_42_JYHGV.nes"}));
    EXPECT_EQ(testing::readFile(input), image);

    const auto written = testing::readFile(output);
    // Generation keeps the image size, so each offset below refers to the same place in both
    // images.
    ASSERT_EQ(written.size(), image.size());
    EXPECT_EQ(written[0x3782C], 0x16);  // red
    EXPECT_EQ(written[0x1053A], 0x16);
    EXPECT_EQ(written[0x3404], 0x20);   // the standing fix's call
    EXPECT_EQ(written[0x3E941], 0x9B);  // hash symbol 3 in row 0
    EXPECT_EQ(written[0x3E969], 0xA3);  // hash symbol 4 in row 5
    EXPECT_EQ(written[0x3012A], 0xB6);  // "G" of the farewell
}

// Two separate generators give equal bytes for one seed. The second generator is then reused with
// seed 78, so the difference comes from the seed and not from a fresh object.
TEST(Generation, IsTheSameTwiceAndDiffersWithTheSeed) {
    const auto image = testing::buildSyntheticImage(1);
    BrimvaleGenerator first;
    BrimvaleGenerator second;
    const auto a = first.randomizeImage(image, 77, "JYHHB", allOptionsOn());
    const auto b = second.randomizeImage(image, 77, "JYHHB", allOptionsOn());
    const auto c = second.randomizeImage(image, 78, "JYHHB", allOptionsOn());
    // The optionals are checked before they are dereferenced. Both generators' errors are printed,
    // since either one might have failed.
    ASSERT_TRUE(a && b && c) << first.lastError() << second.lastError();
    EXPECT_EQ(*a, *b);
    EXPECT_NE(*a, *c);
}

TEST(Generation, RefusesImagesItCannotWorkOn) {
    const auto good = testing::buildSyntheticImage(2);
    // Dropping the first 16 bytes removes the iNES header but keeps the game data.
    auto headerless = std::vector<std::uint8_t>(good.begin() + 16, good.end());
    auto shortImage = std::vector<std::uint8_t>(good.begin(), good.begin() + kMinimumImageSize - 1);
    auto wrongCounts = good;
    wrongCounts[0x194B6 + 3] = 46;  // World 2 with one entry fewer
    struct Case {
        const char* name;
        std::vector<std::uint8_t> image;
        const char* reasonPart;
    } cases[] = {
        {"empty", {}, "empty"},
        {"one byte", {0x4E}, "too few"},
        {"one byte short", shortImage, "too few"},
        {"headerless", headerless, "iNES"},
        {"other tables", wrongCounts, "World 2"},
    };
    for (auto& c : cases) {
        // A fresh generator for each case makes lastError() belong to that case alone.
        BrimvaleGenerator generator;
        EXPECT_FALSE(generator.randomizeImage(c.image, 42, "0", allOptionsOn())) << c.name;
        EXPECT_NE(generator.lastError().find(c.reasonPart), std::string::npos)
            << c.name << ": " << generator.lastError();
    }
    auto exact = std::vector<std::uint8_t>(good.begin(), good.begin() + kMinimumImageSize);
    // A falsy findImageProblem result means no problem was found in the image.
    EXPECT_FALSE(findImageProblem(RomImage(exact)));
}

// Each failure must return an empty path and set an error without creating or changing a file.
TEST(Generation, LeavesNothingBehindWhenItFails) {
    TempFolder folder;
    const auto image = testing::buildSyntheticImage(1);
    const auto input = folder.write("game.nes", image);
    BrimvaleGenerator generator;
    // A missing input.
    EXPECT_EQ(generator.generateGame((folder.path() / "missing.nes").string(), 1, "0", GameOptions{}), "");
    EXPECT_NE(generator.lastError().find("does not exist"), std::string::npos);
    // A folder as input.
    std::filesystem::create_directory(folder.path() / "dir.nes");
    EXPECT_EQ(generator.generateGame((folder.path() / "dir.nes").string(), 1, "0", GameOptions{}), "");
    EXPECT_NE(generator.lastError().find("folder"), std::string::npos);
    // A flags text with a slash names a folder that does not exist.
    EXPECT_EQ(generator.generateGame(input.string(), 1, "A/B", GameOptions{}), "");
    EXPECT_FALSE(generator.lastError().empty());
    // The output name taken by a folder.
    std::filesystem::create_directory(folder.path() / "game_1_0.nes");
    EXPECT_EQ(generator.generateGame(input.string(), 1, "0", GameOptions{}), "");
    EXPECT_FALSE(generator.lastError().empty());

    // Only the two folders made by the test and the input exist, so no failed call left a partial
    // output.
    EXPECT_EQ(folder.fileNames(), (std::vector<std::string>{"dir.nes", "game.nes", "game_1_0.nes"}));
    EXPECT_EQ(testing::readFile(input), image);
}

// The same generator run twice gives the same bytes, so no state from one call changes the next.
TEST(Generation, ASecondGenerationInTheSameProcessMatchesTheFirst) {
    const auto image = testing::buildSyntheticImage(4);
    BrimvaleGenerator generator;
    const auto a = generator.randomizeImage(image, 9, "1", allOptionsOn(10));
    const auto b = generator.randomizeImage(image, 9, "1", allOptionsOn(10));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(*a, *b);
}

}  // namespace
}  // namespace brimvale
