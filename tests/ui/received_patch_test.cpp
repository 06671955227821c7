/*
 * Tests applyReceivedPatch against patches made as the page makes them. Given an input, its name,
 * a BPS patch and the patch's name, it returns a verdict, the patched bytes, an output name, a
 * check line and hash symbols. A patch from another image, or an input not named .nes, is refused.
 * Matching settings with other output bytes give differs, and another program's patch is applied
 * unchecked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/bps_patch.h"
#include "core/crc32.h"
#include "core/image_identity.h"
#include "generator/brimvale_generator.h"
#include "steps/patches/hash_symbols.h"
#include "support/synthetic_image.h"
#include "ui/flags_code.h"
#include "ui/received_patch.h"

namespace brimvale {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct Made {
    Bytes output;
    Bytes patch;
};

// A generation of image as the page makes it, with its patch.
Made generated(const Bytes& image, std::int64_t seed, const std::string& flags, bool music, int colour) {
    // The flags pass through FlagsCode first, so the generation, the patch and the expected names
    // all use its canonical code and options.
    FlagsCode code;
    code.setMusic(music);
    code.setFlagsText(flags);
    BrimvaleGenerator generator;
    auto output = generator.randomizeImage(image, seed, code.flagsText(), code.options(colour));
    if (!output) {
        // The test is marked failed and an empty Made is returned.
        ADD_FAILURE() << generator.lastError();
        return {};
    }
    Bytes patch =
        makeGenerationPatch(image, *output, generator.inputIdentity(), seed, code.flagsText(), code.options(colour));
    return {std::move(*output), std::move(patch)};
}

TEST(ReceivedPatch, AppliesNamesAndVerifiesAGenerationsPatch) {
    for (const int fixture : {1, 2}) {
        const Bytes input = test_support::buildSyntheticImage(fixture);
        const Made made = generated(input, 42, "JYHHB", true, 10);
        const ReceivedPatch r = applyReceivedPatch(input, "my game.nes", made.patch, "sent.bps");
        ASSERT_EQ(r.verdict, ReceivedPatch::Verdict::verified) << r.message << " " << r.check;
        EXPECT_EQ(r.check, "verified: this is seed 42 with flags JYHHB");
        // The input's stem gets the seed and flags appended and keeps its .nes ending.
        EXPECT_EQ(r.outputName, "my game_42_JYHHB.nes");
        EXPECT_EQ(r.message, "The patch was applied: my game_42_JYHHB.nes.");
        EXPECT_TRUE(r.bytes == made.output);
        const auto names = patches::hashSymbolNames(42, "JYHHB");
        // The expected symbols are those named for the patch's seed and flags.
        EXPECT_EQ(r.hashSymbols, std::vector<std::string>(names.begin(), names.end()));
    }
}

TEST(ReceivedPatch, RefusesAnotherImageAndSaysWhatCannotBeVerified) {
    const Bytes image = test_support::buildSyntheticImage(2);
    const Made made = generated(image, 7, "CX0UN", false, 0);

    const Bytes other = test_support::buildSyntheticImage(3);
    const ReceivedPatch wrong = applyReceivedPatch(other, "game.nes", made.patch, "sent.bps");
    EXPECT_EQ(wrong.verdict, ReceivedPatch::Verdict::refused);
    // The refusal names the CRC-32 of the image the patch was made from, and gives no bytes and no
    // name.
    EXPECT_NE(wrong.message.find("this patch was made from another image (CRC-32 " + crcText(crc32(image)) + ")"),
              std::string::npos)
        << wrong.message;
    EXPECT_TRUE(wrong.bytes.empty());
    EXPECT_TRUE(wrong.outputName.empty());

    // Even the right image is refused under a name that does not end in .nes.
    EXPECT_EQ(applyReceivedPatch(image, "game.zip", made.patch, "sent.bps").verdict, ReceivedPatch::Verdict::refused);

    // A patch with the same settings but a changed game: applied, and said
    // plainly not to be this version's output.
    Bytes changed = made.output;
    // Flipping one output byte keeps the settings but changes the result.
    changed[0x2000] ^= 0xFF;
    const Bytes edited = makeBpsPatch(image, changed, bpsPatchMetadata(7, "CX0UN", false, 0));
    const ReceivedPatch differs = applyReceivedPatch(image, "game.nes", edited, "sent.bps");
    EXPECT_EQ(differs.verdict, ReceivedPatch::Verdict::differs);
    EXPECT_TRUE(differs.bytes == changed);
    EXPECT_NE(differs.check.find("not an unmodified output of this version"), std::string::npos) << differs.check;

    // Another program's patch: applied under the patch's own name, unchecked.
    const Bytes foreign = makeBpsPatch(image, changed, "<patch program=\"Other\"/>");
    // With metadata from another program, the output takes the patch file's stem and gets no hash
    // symbols.
    const ReceivedPatch unchecked = applyReceivedPatch(image, "game.nes", foreign, "race 3.bps");
    EXPECT_EQ(unchecked.verdict, ReceivedPatch::Verdict::unchecked);
    EXPECT_EQ(unchecked.outputName, "race 3.nes");
    EXPECT_TRUE(unchecked.hashSymbols.empty());
    EXPECT_FALSE(unchecked.check.empty());
}

}  // namespace
}  // namespace brimvale
