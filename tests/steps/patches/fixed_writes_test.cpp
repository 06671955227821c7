/*
 * Runs three steps on an image filled with 0x11 and checks what each one writes. fixBugs writes
 * the position clamp routine and a three-byte call, writeFixedTexts fills five text boxes, and
 * changeMarioPalette writes one colour to two offsets. The bytes just outside each write must
 * still read 0x11, so a write that runs too long shows up.
 */
#include <gtest/gtest.h>

#include <set>

#include "generator/brimvale_generator.h"
#include "steps/looks/player_palette.h"
#include "steps/patches/fixed_texts.h"
#include "steps/patches/standing_fixes.h"

namespace brimvale {
namespace {

// 0x40000 bytes of 0x11; a byte that still reads 0x11 after a step is taken as untouched.
std::vector<std::uint8_t> blankImage() { return std::vector<std::uint8_t>(0x40000, 0x11); }

TEST(StandingFixes, WriteTheClampRoutineAndItsCall) {
    BrimvaleGenerator generator;
    generator.setImage(blankImage());
    patches::fixBugs(generator.rom());
    EXPECT_EQ(generator.rom().bytes(0x3FD0, 22),
              (std::vector<std::uint8_t>{0xB5, 0x91, 0xC9, 0x08, 0x90, 0x08, 0xC9, 0xE8, 0x90, 0x06, 0xA9,
                                         0xE8, 0xB0, 0x02, 0xA9, 0x08, 0x95, 0x91, 0xBD, 0x79, 0x06, 0x60}));
    // 0x20 is the 6502 JSR opcode, and the call takes three bytes.
    EXPECT_EQ(generator.rom().bytes(0x3404, 3), (std::vector<std::uint8_t>{0x20, 0xC0, 0xBF}));
    // 0x3FE6 is 0x3FD0 + 22 and 0x3407 is 0x3404 + 3: these are the first bytes past the routine
    // and past the call.
    EXPECT_EQ(generator.rom().byte(0x3FE6), 0x11);
    EXPECT_EQ(generator.rom().byte(0x3407), 0x11);
}

TEST(FixedTexts, FillTheirBoxesExactly) {
    BrimvaleGenerator generator;
    generator.setImage(blankImage());
    patches::writeFixedTexts(generator.rom());
    const RomImage& rom = generator.rom();
    // Each box has six rows: 120 bytes are six rows of 20, and 90 bytes are six rows of 15.
    struct Area {
        std::int64_t offset;
        int length;
        std::set<int> blankRows;  // rows of width 20 (or 15) that hold only blanks
        int width;
    };
    const Area areas[] = {{0x3012A, 120, {3}, 20},
                          {0x3633C, 120, {3}, 20},
                          {0x363B4, 120, {3, 4}, 20},
                          {0x3642C, 120, {1, 3}, 20},
                          {0x31AD9, 90, {}, 15}};
    // Texts 2 to 4 share one run of three boxes; nothing is written around the runs.
    for (const std::int64_t outside : {0x30129, 0x301A2, 0x3633B, 0x364A4, 0x31AD8, 0x31B33}) {
        EXPECT_EQ(rom.byte(outside), 0x11) << std::hex << outside;
    }
    for (const Area& area : areas) {
        SCOPED_TRACE(area.offset);
        // The last byte of the box must be written, so the text reaches the box's end.
        EXPECT_NE(rom.byte(area.offset + area.length - 1), 0x11);
        for (int row = 0; row < 6; ++row) {
            const auto bytes = rom.bytes(area.offset + row * area.width, area.width);
            // 0xFE is the blank tile in these boxes.
            const bool blank = std::all_of(bytes.begin(), bytes.end(), [](auto b) { return b == 0xFE; });
            EXPECT_EQ(blank, area.blankRows.count(row) == 1) << "row " << row;
            // For a text row this compares the first byte with 0xFE, so the text cannot begin with
            // a blank; for a blank row it compares with 0, which that row's 0xFE always differs
            // from.
            EXPECT_NE(bytes.front(), 0xFE * !blank) << "a text row starts at its left edge";
        }
    }
}

// Positions 0 to 9 pick colours[position], and any other position falls back to the draw.
TEST(MarioPalette, WritesTheChosenOrDrawnColourToBothPlaces) {
    const std::uint8_t colours[] = {0x16, 0x32, 0x2A, 0x24, 0x31, 0x30, 0x3D, 0x0C, 0x1A, 0x03};
    BrimvaleGenerator generator;
    generator.setImage(blankImage());
    for (int position = 0; position < 10; ++position) {
        looks::changeMarioPalette(generator.rom(), 7, position);
        EXPECT_EQ(generator.rom().byte(0x3782C), colours[position]);
        EXPECT_EQ(generator.rom().byte(0x1053A), colours[position]);
    }
    for (const std::int32_t random : {10, -1, 11, INT32_MIN}) {
        for (const std::int64_t draw : {std::int64_t{13}, std::int64_t{-1}, INT64_MIN}) {
            looks::changeMarioPalette(generator.rom(), draw, random);
            // The draw is taken as unsigned, modulo 10: 13 gives 3 (0x24), -1 becomes 2^64 - 1 and
            // gives 5 (0x30), and INT64_MIN becomes 2^63 and gives 8 (0x1A).
            const auto expected = colours[static_cast<std::uint64_t>(draw) % 10];
            EXPECT_EQ(generator.rom().byte(0x3782C), expected);
            EXPECT_EQ(generator.rom().byte(0x1053A), expected);
        }
    }
}

}  // namespace
}  // namespace brimvale
