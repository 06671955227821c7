/*
 * Tests two autoscroll steps against their own patch tables. removeShipAutoscrollers writes only
 * fixed bytes. removeAutoscrollers sets listed bytes and adds 6 to every third byte of a range, so
 * running it twice adds 12. differingBytes bounds how many bytes each step may change.
 */
#include <gtest/gtest.h>

#include "generator/brimvale_generator.h"
#include "steps/levels/autoscroll_patches.h"
#include "support/synthetic_image.h"

namespace brimvale {

using namespace brimvale::levels;
namespace {

// Counts the indices where the two images differ, reading b only up to a's size.
std::size_t differingBytes(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i] ? 1 : 0;
    return n;
}

TEST(ShipAutoscroll, WritesEveryListedByteAndNothingElse) {
    BrimvaleGenerator generator;
    const auto before = test_support::buildSyntheticImage(3);
    generator.setImage(before);
    levels::removeShipAutoscrollers(generator.rom());
    const RomImage& rom = generator.rom();

    // Counts every byte the step may write. Changed bytes can only be fewer, since a patch byte
    // may already hold its new value.
    std::size_t listed = 0;
    for (const auto& patch : kShipEnemyPatches) {
        for (std::size_t i = 0; i < patch.length; ++i) {
            EXPECT_EQ(rom.byte(patch.offset + static_cast<std::int64_t>(i)), patch.bytes[i]);
        }
        listed += patch.length;
    }
    for (const auto& ship : kShipEntryPatches) {
        EXPECT_EQ(rom.byte(ship.rowTilesetOffset), ship.rowTileset);
        EXPECT_EQ(rom.bytes(ship.enemyPointerOffset, 2), (std::vector<std::uint8_t>{ship.enemyLow, ship.enemyHigh}));
        EXPECT_EQ(rom.bytes(ship.layoutPointerOffset, 2), (std::vector<std::uint8_t>{ship.layoutLow, ship.layoutHigh}));
    }
    for (const std::int64_t at : kShipLayoutBytes) {
        EXPECT_EQ(rom.bytes(at, 2), (std::vector<std::uint8_t>{0xAA, 0x0A}));
    }
    EXPECT_EQ(rom.byte(0x3D7AD), 0x80);
    // Each entry patch writes five bytes (one row-tileset byte and two two-byte pointers), each
    // layout spot writes two, and one more byte is written at 0x3D7AD.
    listed += kShipEntryPatches.size() * 5 + kShipLayoutBytes.size() * 2 + 1;
    EXPECT_LE(differingBytes(before, rom.data()), listed);
}

TEST(StageAutoscroll, SetsItsBytesAndRaisesTheOthersFromWhatTheyHold) {
    BrimvaleGenerator generator;
    auto image = test_support::buildSyntheticImage(4);
    // In uint8 arithmetic, 0xFC + 6 = 0x102, which keeps 0x02.
    image[0x24E6A] = 0xFC;  // wraps to 0x02
    image[0x24E6B] = 0x33;  // between two raised bytes: untouched
    const auto before = image;
    generator.setImage(image);
    levels::removeAutoscrollers(generator.rom());
    const RomImage& rom = generator.rom();

    for (const auto& set : kStageScrollBytes) EXPECT_EQ(rom.byte(set.offset), set.value);
    int raised = 0;
    // From 0x24E6A to 0x24EBE in steps of 3 is 0x54 / 3 + 1 = 29 bytes.
    for (std::int64_t at = 0x24E6A; at <= 0x24EBE; at += 3, ++raised) {
        EXPECT_EQ(rom.byte(at), static_cast<std::uint8_t>(before[static_cast<std::size_t>(at)] + 6));
    }
    EXPECT_EQ(raised, 29);
    EXPECT_EQ(rom.byte(0x24E6A), 0x02);
    EXPECT_EQ(rom.byte(0x24E6B), 0x33);
    // 0x24EC1 is the next step past the range, so it must stay unchanged.
    EXPECT_EQ(rom.byte(0x24EC1), before[0x24EC1]);
    EXPECT_LE(differingBytes(before, rom.data()), 20u + 29u);

    // Not idempotent: a second run raises again.
    levels::removeAutoscrollers(generator.rom());
    // 0x02 + 6 = 0x08.
    EXPECT_EQ(generator.rom().byte(0x24E6A), 0x08);
}

}  // namespace
}  // namespace brimvale
