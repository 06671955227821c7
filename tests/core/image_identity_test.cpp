/*
 * Checks how an image is identified: a CRC-32 over the data after the 16-byte header, a name
 * looked up in a known-image list, and the whole file's CRC for messages. It checks that
 * completeHeader adds the standard header only to a known headerless dump of the exact size, and
 * leaves every other file untouched. It also checks that a generator given the known list turns
 * such a dump into the same game as the headered image.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/crc32.h"
#include "core/image_identity.h"
#include "generator/brimvale_generator.h"
#include "support/synthetic_image.h"
#include "support/in_memory.h"
#include "workflow/flags_code.h"

namespace brimvale {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Assumes the image has at least the 16 header bytes.
Bytes withoutHeader(const Bytes& image) { return Bytes(image.begin() + 16, image.end()); }

TEST(ImageIdentity, CrcLeavesTheHeaderOutAndNamesKnownImages) {
    Bytes image = test_support::buildSyntheticImage(1);
    const std::uint32_t crc = crc32(withoutHeader(image));
    EXPECT_EQ(identifyImage(image).crc, crc);
    EXPECT_FALSE(identifyImage(image).known());
    // Changing a header byte leaves the data CRC unchanged, so differently headered copies of one
    // dump match.
    image[7] ^= 0xFF;  // another header, the same game data
    EXPECT_EQ(identifyImage(image).crc, crc);
    // A file that is only a header has no data, and the CRC-32 of no bytes is 0.
    EXPECT_EQ(imageDataCrc(Bytes(16, 1)), 0u);

    const std::vector<KnownImage> known{{0x2E6301ED, "US revision 1 cartridge"}, {crc, "synthetic"}};
    EXPECT_EQ(identifyImage(image, known).knownName, "synthetic");
    // The image already had a header, so it is named without one being added.
    EXPECT_FALSE(identifyImage(image, known).headerAdded);

    // Messages name the whole file's CRC-32, as a patch's checks name it.
    EXPECT_EQ(identifyImage(image).fileCrc, crc32(image));
    // For an unknown image, the last note line names the whole file's CRC and not the data CRC.
    EXPECT_EQ(imageNoteLines(identifyImage(image)).back(), unknownImageNote(crc32(image)));
    Bytes headerless = withoutHeader(image);
    // fileCrc names the bytes as they were read, before any header is added.
    EXPECT_EQ(completeHeader(headerless, known).fileCrc, crc32(withoutHeader(image)));

    // Always eight uppercase hex digits, zero-padded on the left.
    EXPECT_EQ(crcText(0x2E6301ED), "2E6301ED");
    EXPECT_EQ(crcText(0xAB), "000000AB");
    // The line form starts in lowercase and has no final full stop. The note form is the same
    // sentence, capitalised and ending with a full stop.
    EXPECT_EQ(unknownImageLine(0x0BADF00D),
              "this image is not the US revision 1 cartridge (CRC-32 0BADF00D); players using "
              "another image get a different game under the same hash symbols");
    EXPECT_EQ(unknownImageNote(0x0BADF00D),
              "This image is not the US revision 1 cartridge (CRC-32 0BADF00D); players using "
              "another image get a different game under the same hash symbols.");
}

TEST(ImageIdentity, PutsTheHeaderOnlyBeforeAKnownHeaderlessDump) {
    const Bytes image = test_support::buildSyntheticImage(1);
    const Bytes headerless = withoutHeader(image);
    // Precondition: the builder's image without its header is exactly the headerless size that
    // completeHeader accepts.
    ASSERT_EQ(headerless.size(), kHeaderlessImageSize);
    const std::vector<KnownImage> known{{crc32(headerless), "synthetic"}};

    Bytes file = headerless;
    const ImageIdentity identity = completeHeader(file, known);
    EXPECT_TRUE(identity.headerAdded);
    EXPECT_EQ(identity.knownName, "synthetic");
    EXPECT_EQ(identity.crc, crc32(headerless));
    EXPECT_TRUE(file == image);  // the standard header, as the builder writes it

    struct Case {
        const char* what;
        Bytes file;
    };
    Bytes otherData = headerless;
    // Flipping one bit gives a CRC that is not in the list, so the dump is unknown.
    otherData[1000] ^= 1;
    Bytes longer = headerless;
    longer.push_back(0);
    const std::vector<Case> unchanged{
        {"unknown data", otherData}, {"one byte more", longer}, {"a headered dump", image}, {"empty", {}}};
    for (const Case& c : unchanged) {
        Bytes copy = c.file;
        EXPECT_FALSE(completeHeader(copy, known).headerAdded) << c.what;
        // Each refused file is left byte for byte as it was.
        EXPECT_TRUE(copy == c.file) << c.what;
    }
    Bytes headered = image;
    // A headered dump is still named from the list, though nothing is added to it.
    EXPECT_EQ(completeHeader(headered, known).knownName, "synthetic");
}

TEST(ImageIdentity, KnownHeaderlessDumpGivesTheSameGame) {
    FlagsCode code;
    const Bytes image = test_support::buildSyntheticImage(2);
    const Bytes headerless = withoutHeader(image);

    BrimvaleGenerator refuses;
    // Without a known list, a headerless dump is refused with an error that mentions the header.
    EXPECT_FALSE(test_support::randomize(refuses, headerless, 42, "JYHGV", code.options(0)));
    EXPECT_NE(refuses.lastError().find("header"), std::string::npos) << refuses.lastError();

    BrimvaleGenerator headered;
    const auto expected = test_support::randomize(headered, image, 42, "JYHGV", code.options(0));
    ASSERT_TRUE(expected) << headered.lastError();
    EXPECT_FALSE(headered.inputIdentity().headerAdded);

    BrimvaleGenerator generator;
    // Listing the headerless data's CRC lets the generator complete the header. The output is then
    // compared byte for byte with the headered run.
    generator.setKnownImages({{crc32(headerless), "synthetic"}});
    const auto output = test_support::randomize(generator, headerless, 42, "JYHGV", code.options(0));
    ASSERT_TRUE(output) << generator.lastError();
    EXPECT_TRUE(*output == *expected);
    EXPECT_TRUE(generator.inputIdentity().headerAdded);
    EXPECT_EQ(generator.inputIdentity().knownName, "synthetic");
}

}  // namespace
}  // namespace brimvale
