/*
 * Tests RomImage, a byte buffer with bounds-checked access. Nibble, word and run accessors must
 * read and write the bytes they should. Every access that reaches past either end of the image
 * must throw GenerationError and leave the image unchanged.
 */
#include <gtest/gtest.h>

#include <array>

#include "core/generation_error.h"
#include "core/rom_image.h"

namespace brimvale {
namespace {

TEST(RomImage, ReadsAndWritesBytesNibblesAndPointers) {
    RomImage image(std::vector<std::uint8_t>(16, 0));
    // setLowNibble keeps the high half of 0xA7 and takes only 0xC from 0x2C, giving 0xAC. setWord
    // stores the low byte first, so 0xBEEF at 14 becomes EF at 14 and BE at 15.
    image.setByte(3, 0xA7);
    image.setLowNibble(3, 0x2C);  // only the low four bits count
    EXPECT_EQ(image.byte(3), 0xAC);
    image.setHighNibble(3, 0x5);
    EXPECT_EQ(image.byte(3), 0x5C);
    EXPECT_EQ(image.highNibble(3), 0x5);
    EXPECT_EQ(image.lowNibble(3), 0xC);

    image.setWord(14, 0xBEEF);
    EXPECT_EQ(image.byte(14), 0xEF);
    EXPECT_EQ(image.byte(15), 0xBE);
    EXPECT_EQ(image.word(14), 0xBEEF);

    const std::array<std::uint8_t, 3> run{1, 2, 3};
    image.writeBytes(5, run);
    EXPECT_EQ(image.bytes(5, 3), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST(RomImage, RefusesEveryAccessOutsideTheImage) {
    RomImage image(std::vector<std::uint8_t>(16, 0));
    const std::array<std::uint8_t, 2> two{1, 2};
    EXPECT_THROW(image.byte(16), GenerationError);
    EXPECT_THROW(image.byte(-1), GenerationError);
    EXPECT_THROW(image.setByte(16, 0), GenerationError);
    // A word at 15 also needs byte 16, one past the end, so it is refused although its first byte
    // lies inside.
    EXPECT_THROW(image.word(15), GenerationError);
    EXPECT_THROW(image.setWord(15, 0), GenerationError);
    EXPECT_THROW(image.setLowNibble(99, 0), GenerationError);
    EXPECT_THROW(image.writeBytes(15, two), GenerationError);
    EXPECT_THROW(image.bytes(0, 17), GenerationError);
    // A start near the top of int64 must be refused rather than wrap round when the length is
    // added to it.
    EXPECT_THROW(image.bytes(INT64_MAX, 2), GenerationError);
    // An empty run that starts exactly at the end is accepted.
    EXPECT_NO_THROW(image.bytes(16, 0));
    EXPECT_EQ(image.byte(15), 0);  // nothing was written by the refused writes

    // The error text must name the offending offset in upper-case hex.
    try {
        image.byte(0x3012A);
    } catch (const GenerationError& e) {
        EXPECT_NE(std::string(e.what()).find("0x3012A"), std::string::npos);
    }
}

}  // namespace
}  // namespace brimvale
