/*
 * Checks the hash code step. hashBytes and hashSymbols turn a seed and a flags text into six bytes
 * and six symbol numbers, and addHashCode writes a copy routine, a jump to it and a sprite table
 * into the image.
 */
#include <gtest/gtest.h>

#include "generator/brimvale_generator.h"
#include "steps/patches/hash_code.h"

namespace brimvale {

using namespace brimvale::patches;
namespace {

TEST(HashCode, GivesTheKnownSymbolsForSeed42) {
    // In these values each symbol is its byte modulo 12: 219 gives 3, 198 gives 6 and 76 gives 4.
    EXPECT_EQ(hashBytes(42, "JYHGV"), (std::array<std::uint8_t, 6>{219, 61, 33, 12, 198, 76}));
    EXPECT_EQ(hashSymbols(42, "JYHGV"), (std::array<int, 6>{3, 1, 9, 0, 6, 4}));
    EXPECT_EQ(hashSymbols(42, "0"), (std::array<int, 6>{6, 1, 9, 3, 5, 6}));
}

TEST(HashCode, HashesTheWholeSeedAndTheFlagsTextAsWritten) {
    // Same permutation (same low 32 bits), other text: other symbols.
    EXPECT_NE(hashBytes(42, "JYHGV"), hashBytes(42 + (std::int64_t{1} << 32), "JYHGV"));
    EXPECT_NE(hashBytes(42, "JYHGV"), hashBytes(42, "jyhgv"));
    // The text is hashed as written, not read as a number, so a leading zero must change the
    // result.
    EXPECT_NE(hashBytes(42, "1"), hashBytes(42, "01"));
    // A negative seed and empty flags must still hash without throwing.
    EXPECT_NO_THROW(hashBytes(-1, ""));
}

TEST(HashCode, WritesRoutineHookAndSpriteTable) {
    BrimvaleGenerator generator;
    generator.setImage(std::vector<std::uint8_t>(0x40000, 0));
    patches::addHashCode(generator.rom(), 42, "JYHGV");
    const RomImage& rom = generator.rom();
    EXPECT_EQ(rom.bytes(0x3E924, 25),
              (std::vector<std::uint8_t>{0xA0, 0x07, 0xA2, 0x2F, 0xBD, 0x30, 0xE9, 0x99, 0x00, 0x02, 0x8A, 0x29, 0x07,
                                         0xD0, 0x05, 0x98, 0x18, 0x69, 0x28, 0xA8, 0x88, 0xCA, 0x10, 0xEC, 0x60}));
    // 0x4C is the 6502 JMP opcode.
    EXPECT_EQ(rom.bytes(0x317B1, 3), (std::vector<std::uint8_t>{0x4C, 0x14, 0xE9}));
    // The 48 bytes are twelve four-byte sprite entries, two for each of the six symbols; the first
    // byte rises by 0x18 from one pair to the next.
    EXPECT_EQ(rom.bytes(0x3E940, 48),
              (std::vector<std::uint8_t>{0x2E, 0x9B, 0x00, 0xE7, 0x2E, 0x99, 0x00, 0xEF, 0x46, 0x93, 0x00, 0xE7,
                                         0x46, 0x93, 0x40, 0xEF, 0x5E, 0xB9, 0x00, 0xE7, 0x5E, 0xBB, 0x00, 0xEF,
                                         0x76, 0x91, 0x00, 0xE7, 0x76, 0x91, 0x40, 0xEF, 0x8E, 0xAD, 0x00, 0xE7,
                                         0x8E, 0x99, 0x00, 0xEF, 0xA6, 0xA3, 0x00, 0xE7, 0xA6, 0x99, 0x00, 0xEF}));
    // 0x3E970 is 0x3E940 + 48, and 0x3E923 is the byte just before the routine.
    EXPECT_EQ(rom.byte(0x3E970), 0);  // nothing past the table
    EXPECT_EQ(rom.byte(0x3E923), 0);
}

}  // namespace
}  // namespace brimvale
