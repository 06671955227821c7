/*
 * Tests applyReceivedPatch, which applies a BPS patch a player received to their own image and
 * judges the patch's metadata. The verdict is verified when the named seed, flags and settings
 * give exactly the patched bytes. It is differs when they name a real game other than these bytes,
 * unchecked when they name no game of this generator, and refused when the patch belongs to
 * another image. generated makes real patches the way the page does, and relabelled wraps the same
 * output bytes in other metadata, so each case changes only the metadata. Further tests cover the
 * canonical flags check, the escaping in shownText, notVerifiedName, and the same naming of hidden
 * characters in every message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/bps_patch.h"
#include "core/crc32.h"
#include "core/hex_text.h"
#include "core/image_identity.h"
#include "core/version.h"
#include "core/visible_text.h"
#include "generator/brimvale_generator.h"
#include "steps/patches/hash_symbols.h"
#include "support/synthetic_image.h"
#include "support/in_memory.h"
#include "support/metadata_cases.h"
#include "workflow/flags_code.h"
#include "workflow/flags_notes.h"
#include "workflow/received_patch.h"
#include "workflow/share_link.h"

namespace brimvale {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct Made {
    Bytes output;
    Bytes patch;
};

// A generation of image as the page makes it, with its patch.
Made generated(const Bytes& image, std::int64_t seed, const std::string& flags, bool music, int colour) {
    // Both the generation and its patch use code.flagsText() and code.options(colour), so the
    // patch metadata describes exactly what was generated.
    FlagsCode code;
    code.setMusic(music);
    code.setFlagsText(flags);
    BrimvaleGenerator generator;
    auto output = test_support::randomize(generator, image, seed, code.flagsText(), code.options(colour));
    // On failure the test is marked failed and an empty Made is returned, so later comparisons
    // fail instead of crashing.
    if (!output) {
        ADD_FAILURE() << generator.lastError();
        return {};
    }
    Bytes patch =
        makeGenerationPatch(image, *output, generator.inputIdentity(), seed, code.flagsText(), code.options(colour));
    return {std::move(*output), std::move(patch)};
}

TEST(ReceivedPatch, AppliesNamesAndVerifiesAGenerationsPatch) {
    // Each fixture image must give a verified patch whose output name is the image stem plus seed
    // and flags, with a .nes ending.
    for (const int fixture : {1, 2}) {
        const Bytes input = test_support::buildSyntheticImage(fixture);
        const Made made = generated(input, 42, "JYHHB", true, 10);
        const ReceivedPatch r = applyReceivedPatch(input, "my game.nes", made.patch, "sent.bps");
        ASSERT_EQ(r.verdict, ReceivedPatch::Verdict::verified) << r.message << " " << r.check;
        EXPECT_EQ(r.check, "verified: this is seed 42 with flags JYHHB");
        EXPECT_EQ(r.outputName, "my game_42_JYHHB.nes");
        EXPECT_EQ(r.message, "The patch was applied: my game_42_JYHHB.nes.");
        EXPECT_TRUE(r.bytes == made.output);
        // Read from the output's own hash table: the same as the seed and flags give.
        const auto names = patches::hashSymbolNames(42, "JYHHB");
        // The hash symbols are read from the output's own hash table and must match the ones the
        // seed and flags give.
        EXPECT_EQ(r.hashSymbols, std::vector<std::string>(names.begin(), names.end()));
    }
    // The image's ending in any letter case, as the player's file may have it.
    const Bytes input = test_support::buildSyntheticImage(2);
    const Made made = generated(input, 5, "JYHGV", false, 0);
    const ReceivedPatch upper = applyReceivedPatch(input, "GAME.NES", made.patch, "sent.bps");
    EXPECT_EQ(upper.verdict, ReceivedPatch::Verdict::verified) << upper.message;
    // An upper-case "GAME.NES" is accepted; the stem keeps its case while the new ending is
    // lower-case .nes.
    EXPECT_EQ(upper.outputName, "GAME_5_JYHGV.nes");
}

// A patch whose metadata does not say exactly which game its bytes make is
// applied under a name no generation gives, with no seed, flags or hash of
// its metadata presented as the game's: bytes of another seed, flags that
// are not the code as written (lower case, blanks, leading zeros, a code
// that reads as another, invisible and direction-changing characters),
// seeds that are not digits alone in range, another version or generator,
// a hash the seed and flags do not give.
TEST(ReceivedPatch, ATrustedNameAndHashOnlyForTheGameItsBytesMake) {
    const Bytes image = test_support::buildSyntheticImage(2);
    const Made genuine = generated(image, 42, "CX0UN", false, 0);
    const Made seed43 = generated(image, 43, "JYHGV", false, 0);
    // verbatim is made from the flags text exactly as typed, so its metadata holds a code this
    // version would never write.
    const Made verbatim = generated(image, 42, "0 '", false, 0);
    // Wraps the same output bytes in new metadata, so only what the metadata claims changes.
    const auto relabelled = [&image](const Made& made, const std::string& metadata) {
        return makeBpsPatch(image, made.output, metadata);
    };
    // The metadata a generation writes for a seed and flags text, its hash included.
    const auto written = [](const std::string& seed, const std::string& flags) {
        return bpsPatchMetadata({seed, flags, false, 0}, patches::hashSymbolLine(std::stoll(seed), flags));
    };
    // Builds the metadata text directly, without a hash, for values that written cannot take: its
    // std::stoll throws on a seed past the largest int64.
    const auto settings = [](const std::string& seed, const std::string& flags) {
        return "<patch program=\"Brimvale Randomizer\" version=\"" BRIMVALE_VERSION "\"><seed>" + seed +
               "</seed><flags>" + flags + "</flags><music>0</music><colour>0</colour></patch>";
    };
    struct Case {
        const char* what;
        Bytes patch;
        ReceivedPatch::Verdict verdict;
        std::string says;
    };
    using V = ReceivedPatch::Verdict;
    // Only the first case names a game that exists; its bytes are another seed's, so the verdict
    // is differs. Every other case names no game this generator can check, so the verdict is
    // unchecked.
    const Case cases[] = {
        {"another seed's bytes", relabelled(seed43, written("42", "JYHGV")), V::differs,
         "not an unmodified output of this version"},
        {"lower case", relabelled(genuine, written("42", "jyhgv")), V::unchecked, "(read as CX0UN)"},
        {"a blank before", relabelled(genuine, written("42", " CX0UN")), V::unchecked,
         "\" CX0UN\" are not a flags code"},
        {"a blank after", relabelled(genuine, written("42", "CX0UN ")), V::unchecked, "are not a flags code"},
        {"a leading zero", relabelled(genuine, written("42", "0CX0UN")), V::unchecked, "are not a flags code"},
        {"a code kept as typed", verbatim.patch, V::unchecked,
         "\"0 '\" are not a flags code as this version writes it"},
        {"a right-to-left override", relabelled(genuine, written("42", "AB\xE2\x80\xAEgnp.exe")), V::unchecked,
         "\"AB<U+202E>gnp.exe\""},
        {"a zero-width blank", relabelled(genuine, written("42", "CX0UN\xE2\x80\x8B")), V::unchecked,
         "\"CX0UN<U+200B>\""},
        {"a C1 control", relabelled(genuine, settings("42", "CX0UN\xC2\x85")), V::unchecked, "<U+0085>"},
        {"a C0 control", relabelled(genuine, written("42", "CX0UN\x1B[2J")), V::unchecked, "\"CX0UN<U+001B>[2J\""},
        {"a negative seed", relabelled(genuine, settings("-42", "CX0UN")), V::unchecked, "names no seed"},
        {"a seed past the largest", relabelled(genuine, settings("9223372036854775808", "CX0UN")), V::unchecked,
         "names no seed"},
        {"another version",
         relabelled(genuine,
                    "<patch program=\"Brimvale Randomizer\" version=\"0.1\"><seed>42</seed><flags>CX0UN"
                    "</flags><music>0</music><colour>0</colour></patch>"),
         V::unchecked, "made by version \"0.1\""},
        {"another generator",
         relabelled(genuine, "<patch program=\"Brimvale Randomizer\" version=\"0.1\" generator=\"" +
                                 std::to_string(kGeneratorVersion + 1) +
                                 "\"><seed>42</seed><flags>CX0UN"
                                 "</flags><music>0</music><colour>0</colour></patch>"),
         V::unchecked, "whose generator (version " + std::to_string(kGeneratorVersion + 1) + ") is not this one's"},
        {"a hash its seed and flags do not give",
         relabelled(genuine, bpsPatchMetadata({"42", "CX0UN", false, 0}, "Coin, Coin, Coin, Coin, Coin, Coin")),
         V::unchecked, "names the hash \"Coin, Coin, Coin, Coin, Coin, Coin\", which this version does not give"},
        {"another program", relabelled(genuine, "<patch program=\"Other\"/>"), V::unchecked,
         "does not name the settings of a game of this program"},
    };
    // Another release of this generator makes the same game: verified.
    const std::string release = "<patch program=\"Brimvale Randomizer\" version=\"0.1\" generator=\"" +
                                std::to_string(kGeneratorVersion) +
                                "\"><seed>42</seed><flags>CX0UN</flags><music>0</music><colour>0</colour></patch>";
    // A different version string with the same generator number is verified: the generator number,
    // not the version, decides. Without a generator attribute the version case stays unchecked.
    EXPECT_EQ(applyReceivedPatch(image, "game.nes", relabelled(genuine, release), "sent.bps").verdict,
              ReceivedPatch::Verdict::verified);
    for (const Case& c : cases) {
        const ReceivedPatch r = applyReceivedPatch(image, "game.nes", c.patch, "sent.bps");
        EXPECT_EQ(r.verdict, c.verdict) << c.what << ": " << r.check;
        // An unverified output is named after the patch file ("sent"), never after the metadata's
        // seed or flags.
        EXPECT_EQ(r.outputName, "sent (not verified).nes") << c.what;
        EXPECT_EQ(r.message, "The patch was applied, not verified: sent (not verified).nes.") << c.what;
        EXPECT_NE(r.check.find(c.says), std::string::npos) << c.what << ": " << r.check;
        // What is known: the two files' checksums.
        EXPECT_NE(
            r.check.find("CRC-32 " + crcText(crc32(r.bytes)) + " from the one with CRC-32 " + crcText(crc32(image))),
            std::string::npos)
            << c.what << ": " << r.check;
        EXPECT_TRUE(r.hashSymbols.empty()) << c.what;
        // No character of the metadata's reaches the message unescaped.
        for (const std::string_view hidden : {"\xE2\x80\xAE", "\xE2\x80\x8B", "\xC2\x85", "\x1B"}) {
            EXPECT_EQ(r.check.find(hidden), std::string::npos) << c.what;
        }
    }
}

TEST(ReceivedPatch, CanonicalFlagsAndShownTexts) {
    for (const char* code : {"0", "JYHGV", "CX0UN", "JYHHB"}) {
        // "0" counts as canonical, while "01", a leading zero before a code, blanks, lower case
        // and a zero-width character do not.
        EXPECT_TRUE(isCanonicalFlagsText(code)) << code;
    }
    for (const char* text : {"", "jyhgv", " JYHGV", "JYHGV ", "0JYHGV", "0 '", "01", "A/B", "JYHGV\xE2\x80\x8B"}) {
        EXPECT_FALSE(isCanonicalFlagsText(text)) << text;
    }
    // shownText quotes the text and escapes quotes and backslashes. Controls and hiding or
    // direction-changing characters become <U+XXXX>, invalid UTF-8 bytes become <0xXX>, and an
    // ordinary accented letter is kept as it is.
    const std::pair<std::string, std::string> shown[] = {
        {"JYHGV", "\"JYHGV\""},
        {"caf\xC3\xA9", "\"caf\xC3\xA9\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"\x1B[2J\n", "\"<U+001B>[2J<U+000A>\""},
        {"AB\xE2\x80\xAEgnp.exe", "\"AB<U+202E>gnp.exe\""},
        {"\xE2\x81\xA6x\xEF\xBB\xBF", "\"<U+2066>x<U+FEFF>\""},
        {"\xFF\xC3", "\"<0xFF><0xC3>\""},
    };
    for (const auto& [text, expected] : shown) {
        EXPECT_EQ(shownText(text), expected);
    }
    EXPECT_EQ(notVerifiedName("race 3.bps"), "race 3 (not verified).nes");
    EXPECT_EQ(notVerifiedName("race 3.bps", 2), "race 3 (not verified 2).nes");
    // The .bps ending is dropped and a count goes inside the brackets; a name that is only ".bps"
    // is kept whole.
    EXPECT_EQ(notVerifiedName(".bps"), ".bps (not verified).nes");
}

// Every message that shows a text from outside names each character that
// hides or turns text the same way, <U+061C>: a patch's flags and version
// in the check the window, the page and the command line show, a typed
// flags text's note, a link's flags and seed.
TEST(ReceivedPatch, EveryMessageNamesHiddenCharactersAlike) {
    const Bytes image = test_support::buildSyntheticImage(2);
    const Made genuine = generated(image, 42, "CX0UN", false, 0);
    for (const std::uint32_t point : test_support::kHiddenCodePoints) {
        std::string hidden;
        appendUtf8(hidden, point);
        // Names each code point as four upper-case hex digits in <U+...>. The percent form encodes
        // each UTF-8 byte as %XX, as a share link carries it.
        const std::string name = "<U+" + hexText(point, HexStyle::plainUpper, 4) + ">";
        std::string percent;
        for (const char c : hidden) percent += "%" + hexText(static_cast<unsigned char>(c), HexStyle::plainUpper, 2);

        const auto check = [&](const std::string& metadata) {
            return applyReceivedPatch(image, "game.nes", makeBpsPatch(image, genuine.output, metadata), "sent.bps").check;
        };
        // Five texts from outside the program: the patch flags, the patch version, a typed flags
        // note, a link's flags and a link's seed. Each must name the character the same way.
        const std::vector<std::pair<std::string, std::string>> shown{
            {check(bpsPatchMetadata({"42", "CX0UN" + hidden, false, 0}, patches::hashSymbolLine(42, "CX0UN" + hidden))),
             "\"CX0UN" + name + "\""},
            {check("<patch program=\"Brimvale Randomizer\" version=\"0" + hidden + "\"></patch>"), "\"0" + name + "\""},
            {readAsNote("JYHGV" + hidden, "JYHGV" + hidden), "\"JYHGV" + name + "\" is read as "},
            {readShareQuery("?flags=JYHGV" + percent).flagsAdvice.note, "\"JYHGV" + name + "\" is read as "},
            {readShareQuery("?seed=4" + percent + "2").seedNote, "seed \"4" + name + "2\" was left out"},
        };
        for (const auto& [message, says] : shown) {
            EXPECT_NE(message.find(says), std::string::npos) << name << ": " << message;
            // The hidden character's raw bytes must not appear in any of these messages.
            EXPECT_EQ(message.find(hidden), std::string::npos) << name << ": " << message;
        }
    }
}

TEST(ReceivedPatch, RefusesAnotherImage) {
    const Bytes image = test_support::buildSyntheticImage(2);
    const Made made = generated(image, 7, "CX0UN", false, 0);

    const Bytes other = test_support::buildSyntheticImage(3);
    const ReceivedPatch wrong = applyReceivedPatch(other, "game.nes", made.patch, "sent.bps");
    EXPECT_EQ(wrong.verdict, ReceivedPatch::Verdict::refused);
    // A patch is refused on another image, and the message gives the CRC-32 of the image it was
    // made from; there are no bytes and no output name.
    EXPECT_NE(wrong.message.find("this patch was made from another image (CRC-32 " + crcText(crc32(image)) + ")"),
              std::string::npos)
        << wrong.message;
    EXPECT_TRUE(wrong.bytes.empty());
    EXPECT_TRUE(wrong.outputName.empty());

    // The right image is still refused when its file name ends in .zip.
    EXPECT_EQ(applyReceivedPatch(image, "game.zip", made.patch, "sent.bps").verdict, ReceivedPatch::Verdict::refused);
}

}  // namespace
}  // namespace brimvale
