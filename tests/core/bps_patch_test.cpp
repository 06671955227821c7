#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/bps_patch.h"
#include "core/crc32.h"
#include "core/image_file.h"
#include "core/image_identity.h"
#include "core/random_source.h"
#include "core/version.h"
#include "generator/brimvale_generator.h"
#include "steps/patches/hash_symbols.h"
#include "support/bps_apply.h"
#include "support/synthetic_image.h"
#include "support/temp_folder.h"
#include "support/in_memory.h"
#include "support/metadata_cases.h"
#include "workflow/door.h"
#include "workflow/flags_code.h"

#ifdef BRIMVALE_HAVE_ZLIB
#include <zlib.h>
#endif

namespace brimvale {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

// A patch around a hand-written stream of actions.
Bytes handMadePatch(const Bytes& source, const Bytes& target, const Bytes& actions) {
    Bytes patch{'B', 'P', 'S', '1'};
    appendBpsNumber(patch, source.size());
    appendBpsNumber(patch, target.size());
    appendBpsNumber(patch, 0);
    patch.insert(patch.end(), actions.begin(), actions.end());
    for (const std::uint32_t crc : {crc32FromTable(source), crc32FromTable(target)}) {
        for (int shift = 0; shift < 32; shift += 8) patch.push_back(static_cast<std::uint8_t>(crc >> shift));
    }
    const std::uint32_t own = crc32FromTable(patch);
    for (int shift = 0; shift < 32; shift += 8) patch.push_back(static_cast<std::uint8_t>(own >> shift));
    return patch;
}

TEST(Crc32, TableAgreesWithTheKnownValueAndWithZlib) {
    EXPECT_EQ(crc32FromTable(bytesOf("123456789")), 0xCBF43926u);
    EXPECT_EQ(crc32FromTable({}), 0u);
    const Bytes image = test_support::buildSyntheticImage(1);
    EXPECT_EQ(crc32(image), crc32FromTable(image));
#ifdef BRIMVALE_HAVE_ZLIB
    for (const Bytes& data : {bytesOf("123456789"), Bytes{0x00}, image}) {
        EXPECT_EQ(crc32FromTable(data),
                  static_cast<std::uint32_t>(::crc32(0L, data.data(), static_cast<uInt>(data.size()))));
    }
#endif
}

TEST(Crc32, CombinesTheChecksumsOfTwoParts) {
    const Bytes image = test_support::buildSyntheticImage(1);
    for (const std::size_t split : {std::size_t{0}, std::size_t{1}, std::size_t{16}, std::size_t{1000}, image.size()}) {
        const std::span<const std::uint8_t> all(image);
        EXPECT_EQ(
            crc32Combine(crc32FromTable(all.first(split)), crc32FromTable(all.subspan(split)), image.size() - split),
            crc32FromTable(image))
            << split;
    }
}

// A generation's patch names the checksum of the player's file as it is,
// headered or a headerless dump, though it takes it from the generation's own.
TEST(BpsPatch, GenerationPatchNamesTheFilesOwnChecksum) {
    const Bytes image = test_support::buildSyntheticImage(2);
    const Bytes headerless(image.begin() + 16, image.end());
    for (const Bytes& input : {image, headerless}) {
        BrimvaleGenerator generator;
        generator.setKnownImages({{crc32(headerless), "synthetic"}});
        const auto output = test_support::randomize(generator, input, 42, "JYHGV", allOptionsOn(3));
        ASSERT_TRUE(output) << generator.lastError();
        const Bytes patch =
            makeGenerationPatch(input, *output, generator.inputIdentity(), 42, "JYHGV", allOptionsOn(3));
        EXPECT_EQ(patch, makeBpsPatch(input, *output,
                                      bpsPatchMetadata({"42", "JYHGV", true, 3}, patches::hashSymbolLine(42, "JYHGV")),
                                      input.size() == headerless.size() ? 16 : 0));
        const BpsApplied applied = applyBpsPatch(input, patch);
        ASSERT_TRUE(applied.target) << applied.error;
        EXPECT_TRUE(*applied.target == *output);
    }
}

TEST(BpsPatch, NumbersUseTheFormatsEncoding) {
    const std::vector<std::pair<std::uint64_t, Bytes>> cases{{0, {0x80}},
                                                             {1, {0x81}},
                                                             {127, {0xFF}},
                                                             {128, {0x00, 0x80}},
                                                             {129, {0x01, 0x80}},
                                                             {16511, {0x7F, 0xFF}},
                                                             {16512, {0x00, 0x00, 0x80}}};
    for (const auto& [value, encoded] : cases) {
        Bytes out;
        appendBpsNumber(out, value);
        EXPECT_EQ(out, encoded) << value;
    }
}

TEST(BpsPatch, ApplierFollowsHandMadeActions) {
    // SourceRead 3, TargetRead "xy", TargetCopy 3 from target 4 (a run),
    // SourceCopy 2 from source 6, SourceCopy 2 from source 0 (back 8).
    const Bytes source = bytesOf("ABCDEFGH");
    const Bytes target = bytesOf("ABCxyyyyGHAB");
    const Bytes patch = handMadePatch(source, target, {0x88, 0x85, 'x', 'y', 0x8B, 0x88, 0x86, 0x8C, 0x86, 0x91});
    const test_support::BpsApplied applied = test_support::applyBpsPatch(source, patch);
    ASSERT_TRUE(applied.target) << applied.error;
    EXPECT_EQ(*applied.target, target);
}

TEST(BpsPatch, WriterChoosesTheShortActions) {
    struct Case {
        const char* source;
        const char* target;
        Bytes actions;
    };
    const std::vector<Case> cases{
        // SourceRead 4, TargetRead "X", SourceRead 3.
        {"abcdefgh", "abcdXfgh", {0x8C, 0x81, 'X', 0x88}},
        // SourceRead 4, TargetCopy 4 of the byte before, SourceRead 2 at the end.
        {"abcdefghij", "abcdddddij", {0x8C, 0x8F, 0x86, 0x84}},
        // One equal byte between changes is cheaper written out.
        {"abcdef", "XbYdef", {0x89, 'X', 'b', 'Y', 0x88}},
        // The target runs past the source.
        {"abc", "abcde", {0x88, 0x85, 'd', 'e'}},
        {"", "", {}},
    };
    for (const Case& c : cases) {
        const Bytes source = bytesOf(c.source);
        const Bytes target = bytesOf(c.target);
        EXPECT_EQ(makeBpsPatch(source, target, ""), handMadePatch(source, target, c.actions)) << c.target;
    }
    // Shifted by a two-byte header put in front: TargetRead "HH", SourceCopy
    // 3 from 0, TargetRead "X", SourceCopy 4 from 4 (one on from where the
    // last copy ended).
    const Bytes source = bytesOf("abcdefgh");
    const Bytes target = bytesOf("HHabcXefgh");
    EXPECT_EQ(makeBpsPatch(source, target, "", 2),
              handMadePatch(source, target, {0x85, 'H', 'H', 0x8A, 0x80, 0x81, 'X', 0x8E, 0x82}));
}

TEST(BpsPatch, RoundTripsEditsOfEveryShape) {
    RandomSource random(7);
    const Bytes base = test_support::buildSyntheticImage(1);
    std::vector<std::pair<Bytes, Bytes>> cases{
        {base, base},
        {{}, base},
        {base, {}},
        {base, Bytes(base.begin(), base.begin() + 1000)},
    };
    Bytes scattered = base;
    for (int i = 0; i < 2000; ++i) {
        scattered[random.below(scattered.size())] = static_cast<std::uint8_t>(random.draw());
    }
    std::fill(scattered.begin() + 5000, scattered.begin() + 9000, 0xFE);
    scattered.insert(scattered.end(), 300, 0x00);
    cases.emplace_back(base, scattered);
    cases.emplace_back(scattered, base);

    for (const auto& [source, target] : cases) {
        const Bytes patch = makeBpsPatch(source, target, "m");
        const test_support::BpsApplied applied = test_support::applyBpsPatch(source, patch);
        if (target.empty()) {  // written, but no image: the applier refuses it
            EXPECT_EQ(applied.problem, BpsProblem::emptyTarget);
            continue;
        }
        ASSERT_TRUE(applied.target) << applied.error;
        EXPECT_TRUE(*applied.target == target);
        EXPECT_EQ(applied.metadata, "m");
    }
}

TEST(BpsPatch, GenerationPatchIsSmallRoundTripsAndFitsOnlyItsSource) {
    FlagsCode code;
    code.setMusic(true);
    code.setFlagsBoxFocused(true);
    code.setFlagsText("JYHHB");
    code.setFlagsBoxFocused(false);
    const Bytes input = test_support::buildSyntheticImage(2);
    BrimvaleGenerator generator;
    const auto output = test_support::randomize(generator, input, 42, code.flagsText(), code.options(10));
    ASSERT_TRUE(output) << generator.lastError();

    const Bytes patch = makeBpsPatch(input, *output, bpsPatchMetadata({"42", code.flagsText(), true, 10}, "Coin"));
    RecordProperty("patch_bytes", static_cast<int>(patch.size()));
    EXPECT_LT(patch.size(), 12u * 1024u) << "a patch, not a copy of the image";

    const test_support::BpsApplied applied = test_support::applyBpsPatch(input, patch);
    ASSERT_TRUE(applied.target) << applied.error;
    EXPECT_TRUE(*applied.target == *output);
    EXPECT_NE(applied.metadata.find("<seed>42</seed>"), std::string::npos) << applied.metadata;
    EXPECT_NE(applied.metadata.find("<flags>" + code.flagsText() + "</flags>"), std::string::npos);

    const Bytes other = test_support::buildSyntheticImage(3);
    const BpsApplied wrong = applyBpsPatch(other, patch);
    EXPECT_EQ(wrong.problem, BpsProblem::otherSource);
    EXPECT_EQ(wrong.patchSourceCrc, crc32(input));
    EXPECT_EQ(wrong.sourceCrc, crc32(other));
    EXPECT_NE(wrong.error.find("this patch was made from another image (CRC-32 " + crcText(crc32(input)) + ")"),
              std::string::npos)
        << wrong.error;
    Bytes damaged = patch;
    damaged[damaged.size() / 2] ^= 1;
    EXPECT_EQ(applyBpsPatch(input, damaged).problem, BpsProblem::damaged);
}

// The player's file is the patch's source: a known dump without its header
// gets a patch that applies to it as it is and yields the headered output.
TEST(BpsPatch, AGenerationWritesAPatchForThePlayersOwnFile) {
    const Bytes image = test_support::buildSyntheticImage(2);
    const Bytes headerless(image.begin() + 16, image.end());
    for (const Bytes& input : {image, headerless}) {
        const test_support::TempFolder folder;
        const std::string rom = folder.write("game.nes", input).string();
        workflow::GenerateRequest request{workflow::ImagePath{rom}, {"42", "JYHGV", true, 3}};
        request.patch = true;
        request.knownImages = std::vector<KnownImage>{{crc32(headerless), "synthetic"}};
        const workflow::GenerateOutcome made = workflow::generate(request);
        ASSERT_TRUE(made.ok) << made.refusal->reason;
        const std::string output = made.outputPath;
        const std::string patchPath = (folder.path() / "game_42_JYHGV.bps").string();
        EXPECT_EQ(made.written, (std::vector<std::string>{output, patchPath}));

        const Bytes patch = test_support::readFile(patchPath);
        EXPECT_LT(patch.size(), 12u * 1024u);
        const test_support::BpsApplied applied = test_support::applyBpsPatch(input, patch);
        ASSERT_TRUE(applied.target) << applied.error;
        EXPECT_TRUE(*applied.target == test_support::readFile(output));
        EXPECT_EQ(applied.target->size(), image.size());
    }
}

TEST(BpsPatch, MetadataNamesTheSettingsAndReadsBack) {
    const std::string metadata = bpsPatchMetadata({"42", "a<&\"b", true, 10}, "Mushroom, 1UP, Coin, Vine, 1000, 8000");
    EXPECT_NE(metadata.find("<seed>42</seed>"), std::string::npos);
    EXPECT_NE(metadata.find("<flags>a&lt;&amp;&quot;b</flags>"), std::string::npos);
    EXPECT_NE(metadata.find(" generator=\"" + std::to_string(kGeneratorVersion) + "\""), std::string::npos);
    {
        const PatchMetadata read = readBpsPatchMetadata(metadata);
        EXPECT_EQ(read.program, "Brimvale Randomizer");
        EXPECT_EQ(read.version, BRIMVALE_VERSION);
        EXPECT_EQ(read.generator, kGeneratorVersion);
        EXPECT_EQ(read.hash, "Mushroom, 1UP, Coin, Vine, 1000, 8000");
        EXPECT_EQ(read.settings, (GameSettings{"42", "a<&\"b", true, 10}));
        EXPECT_TRUE(read.named.all());
        EXPECT_TRUE(read.repeatable());
    }
    // Made by another release of the same generator: the same game again.
    const std::string rest = "<flags>0</flags><music>0</music><colour>0</colour>";
    const std::string release = "<patch program=\"Brimvale Randomizer\" version=\"0.0.1\" generator=\"" +
                                std::to_string(kGeneratorVersion) + "\"><seed>1</seed>" + rest + "</patch>";
    EXPECT_TRUE(readBpsPatchMetadata(release).repeatable());

    // Another version's, another program's, an older one without music and
    // colour, seeds that are not digits alone in range, settings given twice
    // and garbage: read as far as they go, never repeatable.
    const auto ours = [](const std::string& inside) {
        return "<patch program=\"Brimvale Randomizer\" version=\"" BRIMVALE_VERSION "\">" + inside + "</patch>";
    };
    const std::vector<std::string> others{
        "<patch program=\"Brimvale Randomizer\" version=\"0.0.1\"><seed>1</seed>" + rest + "</patch>",
        "<patch program=\"Brimvale Randomizer\" version=\"" BRIMVALE_VERSION "\" generator=\"" +
            std::to_string(kGeneratorVersion + 1) + "\"><seed>1</seed>" + rest + "</patch>",
        "<patch program=\"Other\" version=\"" BRIMVALE_VERSION "\"><seed>1</seed>" + rest + "</patch>",
        ours("<seed>1</seed><flags>0</flags>"),
        ours("<seed>x1</seed><flags>0</flags><music>2</music><colour>0</colour>"),
        ours("<seed>-5</seed>" + rest),
        ours("<seed>+5</seed>" + rest),
        ours("<seed> 5</seed>" + rest),
        ours("<seed>9223372036854775808</seed>" + rest),
        ours("<seed>1</seed><seed>2</seed>" + rest),
        ours("<seed>1</seed><flags>0</flags><flags>JYHGV</flags><music>0</music><colour>0</colour>"),
        "",
        "<patch program=\"Brimvale",
        "<seed>99999999999999999999</seed><flags>",
    };
    for (const std::string& text : others) {
        EXPECT_FALSE(readBpsPatchMetadata(text).repeatable()) << text;
    }
    EXPECT_EQ(readBpsPatchMetadata(others[0]).settings.seed, "1");
    EXPECT_EQ(readBpsPatchMetadata(others[1]).generator, kGeneratorVersion + 1);
    EXPECT_FALSE(readBpsPatchMetadata(others[4]).named.seed);
    EXPECT_FALSE(readBpsPatchMetadata(others[4]).named.music);
    EXPECT_EQ(readBpsPatchMetadata(ours("<seed>9223372036854775807</seed>" + rest)).settings.seed,
              "9223372036854775807");
}

// Every text a flags box can hold comes back from a patch's metadata as it
// was written, in every build (there is one reader):
// each character of the keyboard alone, first, inside and last, blanks
// around codes, references the text itself holds, control and invisible
// characters, and letters beyond ASCII.
TEST(BpsPatch, MetadataGivesBackEveryFlagsTextAsWritten) {
    std::vector<std::string> texts{"",
                                   " ",
                                   "  ",
                                   "0 '",
                                   "&#39;",
                                   "&amp;",
                                   "&",
                                   "&;",
                                   "]]>",
                                   "<flags>",
                                   "</flags>",
                                   "<!--",
                                   " CX0UN",
                                   "CX0UN ",
                                   "\tJYHGV",
                                   "JY\r\nHGV",
                                   "\x01\x1F\x7F",
                                   "jyhgv",
                                   "\"x\"",
                                   "A/B",
                                   "caf\xC3\xA9",
                                   "AB\xE2\x80\xAEgnp.exe",
                                   "JYHGV\xE2\x80\x8B",
                                   "\xC2\x85",
                                   "\xF0\x9F\x8D\x84",
                                   "JYHGV"};
    for (char c = 0x20; c < 0x7F; ++c) {
        for (const std::string& around : {std::string(), std::string("JY"), std::string(" ")}) {
            texts.push_back(std::string(1, c));
            texts.push_back(std::string(1, c) + around);
            texts.push_back(around + c + around);
            texts.push_back(around + c);
        }
    }
    for (const std::string& text : texts) {
        const std::string metadata = bpsPatchMetadata({"7", text, false, 3}, "Coin");
        EXPECT_EQ(readBpsPatchMetadata(metadata).settings.flags, text) << metadata;
        EXPECT_TRUE(readBpsPatchMetadata(metadata).repeatable()) << metadata;
    }
}

// The forms of metadata that XML readers disagree on, each read one way: as
// written, in the same order or another, with references the writer may
// write, or not at all (another quote, blanks inside a tag, a comment, a
// CDATA section, a byte order mark, a NUL, a second root, a name starting
// with a digit, references to no character or past U+10FFFF, which are
// never cut down to a character). The page's tests apply the same texts
// (tests/support/metadata_cases.h) and must give the same verdicts.
TEST(BpsPatch, MetadataIsReadInTheWrittenFormOnly) {
    const auto& game = test_support::kMetadataGame;
    // The writer's form today (with the generator version and the hash) and
    // the first case's (as it was before them) both read as written.
    const std::string hash = patches::hashSymbolLine(game.seed, game.flags);
    const PatchMetadata written =
        readBpsPatchMetadata(bpsPatchMetadata({std::to_string(game.seed), game.flags, false, 0}, hash));
    EXPECT_TRUE(written.repeatable());
    EXPECT_EQ(written.hash, hash);
    for (const test_support::MetadataCase& c : test_support::kMetadataCases) {
        const PatchMetadata read = readBpsPatchMetadata(c.metadata);
        EXPECT_EQ(read.repeatable(), c.read) << c.what;
        if (c.read) {
            EXPECT_EQ(read.settings.seed, std::to_string(game.seed)) << c.what;
            EXPECT_EQ(read.settings.flags, game.flags) << c.what;
        } else {
            // Refused whole: nothing of it is taken as the patch's.
            EXPECT_EQ(read.program, "") << c.what;
            EXPECT_FALSE(read.named.seed || read.named.flags || read.named.music || read.named.colour) << c.what;
        }
    }
}

// Every way a patch can be wrong is refused with its kind; none reads past
// the patch, the image or the target (the sanitizers build watches).
TEST(BpsPatch, ApplierRefusesMalformedPatches) {
    const Bytes source = bytesOf("ABCDEFGH");
    const Bytes target = bytesOf("ABCxyyyyGHAB");
    // A patch of the given header (the three sizes) and actions, its
    // checksums made to match.
    const auto withHeader = [&](const Bytes& header, const Bytes& actions) {
        Bytes patch{'B', 'P', 'S', '1'};
        patch.insert(patch.end(), header.begin(), header.end());
        patch.insert(patch.end(), actions.begin(), actions.end());
        for (const std::uint32_t crc : {crc32(source), crc32(target)}) {
            for (int shift = 0; shift < 32; shift += 8) patch.push_back(static_cast<std::uint8_t>(crc >> shift));
        }
        const std::uint32_t own = crc32(patch);
        for (int shift = 0; shift < 32; shift += 8) patch.push_back(static_cast<std::uint8_t>(own >> shift));
        return patch;
    };
    const auto made = [&](std::uint64_t sourceSize, std::uint64_t targetSize, const Bytes& actions,
                          std::uint64_t metadataSize = 0) {
        Bytes header;
        for (const std::uint64_t n : {sourceSize, targetSize, metadataSize}) appendBpsNumber(header, n);
        return withHeader(header, actions);
    };
    // 2^64 + 8 and 2^64 + 12: ten bytes whose sum wraps around to 8 and 12,
    // the sizes of this source and target.
    const Bytes wraps8{0x08, 0x7F, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x80};
    const Bytes wraps12{0x0C, 0x7F, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x80};
    Bytes wrappedHeader = wraps8;
    wrappedHeader.insert(wrappedHeader.end(), wraps12.begin(), wraps12.end());
    wrappedHeader.push_back(0x80);
    const Bytes& wrappedAction = wraps8;  // wrapped, a source read of 3 bytes
    struct Case {
        const char* what;
        Bytes patch;
        BpsProblem problem;
        const char* says = "";
    };
    const Bytes good = handMadePatch(source, target, {0x88, 0x85, 'x', 'y', 0x8B, 0x88, 0x86, 0x8C, 0x86, 0x91});
    const Bytes cut(good.begin(), good.end() - 5);
    const std::vector<Case> cases{
        {"empty", {}, BpsProblem::notBps},
        {"another format", bytesOf("PATCH0000000000000000000"), BpsProblem::notBps},
        {"cut short", cut, BpsProblem::damaged},
        {"metadata past the end", made(8, 12, {0x88}, 100), BpsProblem::malformed},
        {"number without an end", made(8, 12, Bytes(12, 0x00)), BpsProblem::malformed},
        {"sizes that wrap past 64 bits",
         withHeader(wrappedHeader, {0x88, 0x85, 'x', 'y', 0x8B, 0x88, 0x86, 0x8C, 0x86, 0x91}), BpsProblem::malformed,
         "does not fit in 64 bits"},
        {"an action that wraps past 64 bits", made(8, 12, wrappedAction), BpsProblem::malformed,
         "does not fit in 64 bits"},
        {"source read past the image", made(8, 12, {0xAC}), BpsProblem::malformed},
        {"action past the target", made(8, 12, {0xBC}), BpsProblem::malformed},
        {"literal past the patch", made(8, 12, {0x85, 'x'}), BpsProblem::malformed},
        {"source copy before the image", made(8, 12, {0x86, 0x83}), BpsProblem::malformed},
        {"source copy past the image", made(8, 12, {0x86, 0x90}), BpsProblem::malformed},
        {"target copy of nothing yet", made(8, 12, {0x87, 0x80}), BpsProblem::malformed},
        {"target copy ahead of itself", made(8, 12, {0x80, 0x87, 0x82}), BpsProblem::malformed},
        {"too few bytes made", made(8, 12, {0x88}), BpsProblem::malformed},
        {"an empty target", made(8, 0, {}), BpsProblem::emptyTarget, "makes an empty file"},
        {"a target just past the largest image", made(8, kLargestImageFile + 1, {0x88}), BpsProblem::tooLarge,
         "16777216 bytes at most"},
        {"a huge target", made(8, 1ull << 40, {0x88}), BpsProblem::tooLarge},
        {"another source size", made(9, 12, {0x88}), BpsProblem::otherSource},
    };
    for (const Case& c : cases) {
        const BpsApplied applied = applyBpsPatch(source, c.patch);
        EXPECT_FALSE(applied.target) << c.what;
        EXPECT_EQ(applied.problem, c.problem) << c.what << ": " << applied.error;
        EXPECT_FALSE(applied.error.empty()) << c.what;
        EXPECT_NE(applied.error.find(c.says), std::string::npos) << c.what << ": " << applied.error;
    }
    // The largest image the program reads is still applied.
    const Bytes largest(kLargestImageFile, 0x41);
    const BpsApplied whole = applyBpsPatch(source, makeBpsPatch(source, largest, ""));
    ASSERT_TRUE(whole.target) << whole.error;
    EXPECT_EQ(whole.target->size(), kLargestImageFile);
    // Whole and well formed, but not the target it names.
    const Bytes wrongBytes = made(8, 12, {0x88, 0xA1, 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'});
    EXPECT_EQ(applyBpsPatch(source, wrongBytes).problem, BpsProblem::targetChecksum);
}

}  // namespace
}  // namespace brimvale
