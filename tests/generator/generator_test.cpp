/*
 * Tests BrimvaleGenerator end to end. It covers how the output is named and written beside the
 * input, and that a seed always gives the same game. It checks that unusable images are refused
 * and that the output cannot leave the input's folder or land on the input. Every failure must
 * come back as a kind and a reason, with no exception escaping. Further tests cover where
 * diagnostic lines go, and the prepared path, where prepareInput runs once and randomizeImageInto
 * fills a caller's buffer for each seed. Expected games come from test_support::randomize on the
 * same synthetic images.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <new>
#include <sstream>
#include <stdexcept>

#include "core/crc32.h"
#include "generator/brimvale_generator.h"
#include "generator/input_check.h"
#include "steps/patches/hash_code.h"
#include "support/synthetic_image.h"
#include "support/temp_folder.h"
#include "support/in_memory.h"

namespace brimvale {
namespace {

using test_support::TempFolder;

// outputPathFor cuts at the last dot of the whole path, not just of the file name. A dot in a
// folder name such as my.roms therefore drops everything after it. With no dot, the seed and flags
// are appended to the whole path, then .nes is added.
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
    // INT64_MIN must be written in full, although its negation does not fit in int64.
    EXPECT_EQ(toString(0), "0");
    EXPECT_EQ(toString(INT64_MIN), "-9223372036854775808");
}

// The output name comes from the input's name, seed and flags, and the input file must stay byte
// for byte as it was.
TEST(Generation, WritesTheOutputBesideTheInputAndLeavesTheInputAlone) {
    TempFolder folder;
    const auto image = test_support::buildSyntheticImage(3);
    const auto input = folder.write("game.nes", image);
    BrimvaleGenerator generator;
    const std::string output = generator.generateGame(input.string(), 42, "JYHGV", allOptionsOn(0));
    ASSERT_EQ(output, (folder.path() / "game_42_JYHGV.nes").string()) << generator.lastError();
    EXPECT_EQ(folder.fileNames(), (std::vector<std::string>{"game.nes", "game_42_JYHGV.nes"}));
    EXPECT_EQ(test_support::readFile(input), image);

    const auto written = test_support::readFile(output);
    ASSERT_EQ(written.size(), image.size());
    // Single bytes of the written file are compared with the values the steps are expected to put
    // there, as noted beside each one.
    EXPECT_EQ(written[0x3782C], 0x16);  // red
    EXPECT_EQ(written[0x1053A], 0x16);
    EXPECT_EQ(written[0x3404], 0x20);   // the standing fix's call
    EXPECT_EQ(written[0x3E941], 0x9B);  // hash symbol 3 in row 0
    EXPECT_EQ(written[0x3E969], 0xA3);  // hash symbol 4 in row 5
    EXPECT_EQ(written[0x3012A], 0xB6);  // "G" of the farewell
}

// Two generators with the same image, seed, flags and options must give identical bytes. A change
// of seed alone must change the output. second is reused for seed 78, so nothing from its first
// run may leak into the next.
TEST(Generation, IsTheSameTwiceAndDiffersWithTheSeed) {
    const auto image = test_support::buildSyntheticImage(1);
    BrimvaleGenerator first;
    BrimvaleGenerator second;
    const auto a = test_support::randomize(first, image, 77, "JYHHB", allOptionsOn());
    const auto b = test_support::randomize(second, image, 77, "JYHHB", allOptionsOn());
    const auto c = test_support::randomize(second, image, 78, "JYHHB", allOptionsOn());
    ASSERT_TRUE(a && b && c) << first.lastError() << second.lastError();
    EXPECT_EQ(*a, *b);
    EXPECT_NE(*a, *c);
}

// Each unusable image must be refused, with a reason containing the listed fragment.
TEST(Generation, RefusesImagesItCannotWorkOn) {
    const auto good = test_support::buildSyntheticImage(2);
    // Dropping the first 16 bytes removes the iNES header.
    auto headerless = std::vector<std::uint8_t>(good.begin() + 16, good.end());
    // One byte under kMinimumImageSize must be refused, while exactly kMinimumImageSize, checked
    // below, must raise no problem.
    auto shortImage = std::vector<std::uint8_t>(good.begin(), good.begin() + kMinimumImageSize - 1);
    auto wrongCounts = good;
    // Changing this one byte of the world tables is enough for the image to be refused naming
    // World 2.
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
        BrimvaleGenerator generator;
        EXPECT_FALSE(test_support::randomize(generator, c.image, 42, "0", allOptionsOn())) << c.name;
        EXPECT_NE(generator.lastError().find(c.reasonPart), std::string::npos)
            << c.name << ": " << generator.lastError();
    }
    auto exact = std::vector<std::uint8_t>(good.begin(), good.begin() + kMinimumImageSize);
    // An empty result from findImageProblem means no problem was found, so the exact minimum size
    // is accepted.
    EXPECT_FALSE(findImageProblem(RomImage(exact)));
}

// Each failing call must return an empty string and set lastError. Afterwards the folder holds
// only what the test made, and the input is unchanged.
TEST(Generation, LeavesNothingBehindWhenItFails) {
    TempFolder folder;
    const auto image = test_support::buildSyntheticImage(1);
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
    EXPECT_NE(generator.lastError().find("does not lie in the folder"), std::string::npos);
    // The output name taken by a folder.
    std::filesystem::create_directory(folder.path() / "game_1_0.nes");
    EXPECT_EQ(generator.generateGame(input.string(), 1, "0", GameOptions{}), "");
    EXPECT_FALSE(generator.lastError().empty());

    // None of the four failed calls may leave a file or folder beyond those made by the test.
    EXPECT_EQ(folder.fileNames(), (std::vector<std::string>{"dir.nes", "game.nes", "game_1_0.nes"}));
    EXPECT_EQ(test_support::readFile(input), image);
}

// The file writer's own guard, below the front ends' flags check: whatever
// text reaches the output name, the output stays in the input's folder and
// is never the input.
TEST(Generation, TheOutputStaysInTheInputsFolderAndIsNeverTheInput) {
    namespace fs = std::filesystem;
    // Each case pairs a folder layout with flags that send the output name elsewhere: back onto
    // the input, out of its folder, or into a folder below. The flags end in a space and a slash,
    // so the name g_1_0 plus the rest runs through a folder called "g_1_0 " made for the case.
    const auto image = test_support::buildSyntheticImage(1);
    struct Case {
        const char* name;
        std::function<fs::path(const TempFolder&)> prepare;  // returns the input
        std::string flags;
        const char* reasonPart;
    } cases[] = {
        {"back onto the input",
         [&](const TempFolder& f) {
             // The output becomes g_1_0 /../g.nes, which through this folder resolves back to
             // g.nes, the input itself.
             fs::create_directory(f.path() / "g_1_0 ");
             return f.write("g.nes", image);
         },
         "0 /../g", "is the input"},
        {"out of the input's folder",
         [&](const TempFolder& f) {
             // From sub/g.nes the output sub/g_1_0 /../../escaped.nes resolves one level above
             // sub.
             fs::create_directories(f.path() / "sub" / "g_1_0 ");
             return f.write("sub/g.nes", image);
         },
         "0 /../../escaped", "does not lie in the folder"},
        {"into a folder below",
         [&](const TempFolder& f) {
             // The output g_1_0 /x.nes would sit inside g_1_0, below the input's folder.
             fs::create_directory(f.path() / "g_1_0 ");
             return f.write("g.nes", image);
         },
         "0 /x", "does not lie in the folder"},
        {"a link to the input under the output's name",
         [&](const TempFolder& f) {
             const auto input = f.write("g.nes", image);
             // The output's name already exists as a link to the input, so writing it would write
             // through the link onto the input.
             fs::create_symlink(input, f.path() / "g_1_0.nes");
             return input;
         },
         "0", "is the input"},
        {"a folder name with a dot and an input without one",
         [&](const TempFolder& f) {
             // The file name g has no dot, so cutting at the last dot of the path gives my_1_0.nes
             // in the parent folder, outside my.roms.
             fs::create_directory(f.path() / "my.roms");
             return f.write("my.roms/g", image);
         },
         "0", "does not lie in the folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const fs::path input = c.prepare(folder);
        std::vector<fs::path> before;
        // Every path in the tree is listed before and after, so anything the refused call leaves
        // behind shows up as a difference.
        for (const auto& entry : fs::recursive_directory_iterator(folder.path())) before.push_back(entry.path());
        BrimvaleGenerator generator;
        EXPECT_EQ(generator.generateGame(input.string(), 1, c.flags, GameOptions{}), "");
        // All of these are refused as file system errors; the reason text then tells the cases
        // apart.
        EXPECT_EQ(generator.lastErrorKind(), ErrorKind::fileSystem);
        EXPECT_NE(generator.lastError().find(c.reasonPart), std::string::npos) << generator.lastError();
        std::vector<fs::path> after;
        for (const auto& entry : fs::recursive_directory_iterator(folder.path())) after.push_back(entry.path());
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, before);
        EXPECT_EQ(test_support::readFile(input), image);
    }
}

// Every failure comes back as a reason with its kind; no exception leaves
// the generator, whatever its type.
TEST(Generation, EveryFailureHasAKindAndNoFaultEscapes) {
    // A Diagnostics whose line method runs the case's fault, so the fault is thrown from inside
    // the generator at its first diagnostic line.
    struct Throwing : Diagnostics {
        std::function<void()> fault;
        void line(DiagnosticStream, std::string_view) override { fault(); }
    };
    TempFolder folder;
    const auto input = folder.write("game.nes", test_support::buildSyntheticImage(1));
    // Three bytes are too few for any image, so the failure is an image refusal rather than a file
    // system error.
    folder.write("short.nes", {0x4E, 0x45, 0x53});
    struct Case {
        const char* name;
        std::string path;
        std::function<void()> fault;  // thrown from the first diagnostic line
        ErrorKind kind;
        const char* reasonPart;
    } cases[] = {
        {"missing input", (folder.path() / "missing.nes").string(), {}, ErrorKind::fileSystem, "does not exist"},
        {"too short", (folder.path() / "short.nes").string(), {}, ErrorKind::imageRefused, "too few"},
        {"a standard exception", input.string(), [] { throw std::out_of_range("injected fault"); }, ErrorKind::internal,
         "injected fault"},
        {"no memory", input.string(), [] { throw std::bad_alloc(); }, ErrorKind::internal, "memory"},
        {"not an exception at all", input.string(), [] { throw 42; }, ErrorKind::internal, "unknown"},
    };
    // Cases without a fault fail normally. A standard exception, bad_alloc and a thrown int must
    // each come back as internal errors whose reason holds the listed text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Throwing diagnostics;
        // Cases with no fault get one that does nothing, so line can always call it.
        diagnostics.fault = c.fault ? c.fault : [] {};
        BrimvaleGenerator generator;
        generator.setDiagnostics(&diagnostics);
        // Preset to a non-empty text, so an empty result shows that generateGame returned and its
        // value was assigned.
        std::string output = "not called";
        EXPECT_NO_THROW(output = generator.generateGame(c.path, 1, "0", GameOptions{}));
        EXPECT_EQ(output, "");
        EXPECT_EQ(generator.lastErrorKind(), c.kind);
        EXPECT_NE(generator.lastError().find(c.reasonPart), std::string::npos) << generator.lastError();
    }
    // No case may leave an output file behind.
    EXPECT_EQ(folder.fileNames(), (std::vector<std::string>{"game.nes", "short.nes"}));
}

// StreamDiagnostics is given two streams. Both runs print Reading file to the second stream, and
// only the missing input adds its error message to the first.
TEST(Generation, DiagnosticLinesGoWhereTheFrontEndSays) {
    TempFolder folder;
    const auto input = folder.write("game.nes", test_support::buildSyntheticImage(1));
    std::ostringstream out;
    std::ostringstream err;
    StreamDiagnostics streams(out, err);
    BrimvaleGenerator generator;
    generator.setDiagnostics(&streams);
    EXPECT_NE(generator.generateGame(input.string(), 1, "0", GameOptions{}), "");
    EXPECT_EQ(generator.generateGame((folder.path() / "missing.nes").string(), 1, "0", GameOptions{}), "");
    EXPECT_EQ(err.str(), "Reading file\nReading file\n");
    EXPECT_EQ(out.str(), "Error opening file.\n");
}

// A front end that generates many times hands the same buffer back each
// time: the bytes are those of a fresh generation, and after the first no
// new image buffer is needed, not even after a failure.
TEST(Generation, ABufferKeptAcrossGenerationsGivesTheSameBytes) {
    // The first randomizeImageInto sizes the buffer. Later calls must reuse the same storage,
    // which is checked by comparing data() pointers.
    const auto image = test_support::buildSyntheticImage(2);
    BrimvaleGenerator generator;
    const PreparedImage prepared = generator.prepareInput(image);
    std::vector<std::uint8_t> buffer;
    ASSERT_TRUE(generator.randomizeImageInto(prepared, buffer, 5, "JYHHB", allOptionsOn(10))) << generator.lastError();
    const std::uint8_t* memory = buffer.data();
    // Each result in the reused buffer must equal a fresh generator's game for the same seed.
    for (const std::int64_t seed : {6, 7}) {
        ASSERT_TRUE(generator.randomizeImageInto(prepared, buffer, seed, "JYHHB", allOptionsOn(10)));
        EXPECT_EQ(buffer.data(), memory);
        BrimvaleGenerator fresh;
        EXPECT_EQ(buffer, test_support::randomize(fresh, image, seed, "JYHHB", allOptionsOn(10)));
    }
    // A 100-byte image is refused and the buffer is left empty. The next call still lands at the
    // same address, so its storage was kept.
    const std::vector<std::uint8_t> tooShort(image.begin(), image.begin() + 100);
    EXPECT_FALSE(generator.randomizeImageInto(generator.prepareInput(tooShort), buffer, 5, "0", GameOptions{}));
    EXPECT_TRUE(buffer.empty());
    EXPECT_EQ(generator.lastErrorKind(), ErrorKind::imageRefused);
    ASSERT_TRUE(generator.randomizeImageInto(prepared, buffer, 6, "JYHHB", allOptionsOn(10)));
    EXPECT_EQ(buffer.data(), memory);
}

// One game with no patch is made in the very memory its image was read
// into, and is the game a copy gives; a patch, which is made from the image
// as read, is never asked of such a game.
TEST(Generation, AGameMadeWhereItsImageWasReadIsTheGameACopyGives) {
    const auto image = test_support::buildSyntheticImage(2);
    BrimvaleGenerator copied;
    // The expected game comes from the usual copying path.
    const auto expected = test_support::randomize(copied, image, 9, "JYHHB", allOptionsOn(10));
    ASSERT_TRUE(expected) << copied.lastError();

    BrimvaleGenerator generator;
    PreparedImage prepared = generator.prepareInput(image);
    const std::uint8_t* memory = prepared.bytes.data();
    // The prepared bytes serve as both source and destination; the result must match the copy's
    // game and stay in the same memory.
    ASSERT_TRUE(generator.randomizeImageInto(prepared, prepared.bytes, 9, "JYHHB", allOptionsOn(10)));
    EXPECT_TRUE(prepared.bytes == *expected);
    EXPECT_EQ(prepared.bytes.data(), memory);

    // A refused image passed the same way must fail as an image refusal, not with another kind.
    PreparedImage tooShort = generator.prepareInput({image.begin(), image.begin() + 100});
    EXPECT_FALSE(generator.randomizeImageInto(tooShort, tooShort.bytes, 9, "JYHHB", allOptionsOn(10)));
    EXPECT_EQ(generator.lastErrorKind(), ErrorKind::imageRefused);

}

// An input prepared once (header completed, dump identified) gives every
// game, identity, hash picture and refusal that its bytes give directly.
TEST(Generation, APreparedInputGivesWhatItsBytesGive) {
    // There are three inputs: a full image, the same image without its 16-byte header, and a
    // 100-byte fragment. known holds the CRC of the headerless bytes, so identifying the input can
    // find it by name.
    const auto image = test_support::buildSyntheticImage(3);
    const std::vector<std::uint8_t> headerless(image.begin() + 16, image.end());
    const std::vector<std::uint8_t> tooShort(image.begin(), image.begin() + 100);
    const std::vector<KnownImage> known{{crc32(headerless), "synthetic"}};
    for (const auto& input : {image, headerless, tooShort}) {
        SCOPED_TRACE(input.size());
        BrimvaleGenerator direct;
        BrimvaleGenerator prepared;
        direct.setKnownImages(known);
        prepared.setKnownImages(known);
        const PreparedImage once = prepared.prepareInput(input);
        // asRead must give back the bytes exactly as they came in, whatever header completion did.
        EXPECT_TRUE(std::ranges::equal(once.asRead(), input));
        std::vector<std::uint8_t> buffer;
        for (const std::int64_t seed : {5, 6}) {
            const auto expected = test_support::randomize(direct, input, seed, "JYHGV", allOptionsOn(4));
            // The prepared path must succeed exactly when the direct path does, with the same
            // error text. The fragment fails both ways as an image refusal.
            EXPECT_EQ(prepared.randomizeImageInto(once, buffer, seed, "JYHGV", allOptionsOn(4)), expected.has_value());
            EXPECT_EQ(prepared.lastError(), direct.lastError());
            if (!expected) {
                EXPECT_EQ(prepared.lastErrorKind(), ErrorKind::imageRefused);
                continue;
            }
            EXPECT_TRUE(buffer == *expected);
            // The identity and all six hash pictures must agree too, so preparing once loses
            // nothing that direct generation reports.
            EXPECT_EQ(prepared.inputIdentity().crc, direct.inputIdentity().crc);
            EXPECT_EQ(prepared.inputIdentity().knownName, direct.inputIdentity().knownName);
            EXPECT_EQ(prepared.inputIdentity().headerAdded, direct.inputIdentity().headerAdded);
            ASSERT_EQ(prepared.hashPictures().has_value(), direct.hashPictures().has_value());
            for (std::size_t i = 0; direct.hashPictures() && i < 6; ++i) {
                EXPECT_EQ((*prepared.hashPictures())[i].rgba, (*direct.hashPictures())[i].rgba);
            }
        }
    }
}

// One generator asked twice for the same seed must give equal bytes, so nothing from the first run
// carries into the second.
TEST(Generation, ASecondGenerationInTheSameProcessMatchesTheFirst) {
    const auto image = test_support::buildSyntheticImage(4);
    BrimvaleGenerator generator;
    const auto a = test_support::randomize(generator, image, 9, "1", allOptionsOn(10));
    const auto b = test_support::randomize(generator, image, 9, "1", allOptionsOn(10));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(*a, *b);
}

}  // namespace
}  // namespace brimvale
