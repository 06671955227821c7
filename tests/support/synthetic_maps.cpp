/*
 * Writes optional map graphics and map object positions into an image that has already been built.
 * drawMapGraphics lays the layout pointer table with each layout's end byte, the tile quarter
 * tables, predictable patterns, each world's colour set choice, and palettes from
 * syntheticMapColour. Tests can call syntheticMapColour again to predict a drawn colour.
 */
#include <algorithm>

#include "maps/map_facts.h"
#include "maps/record_marks.h"
#include "support/synthetic_image.h"

namespace brimvale::test_support {

using namespace brimvale::maps;

namespace {

// Colour indices whose RGB values all differ.
constexpr std::array<std::uint8_t, 36> kDistinctColours{
    0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16,
    0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C};

}  // namespace

std::uint8_t syntheticMapColour(int set, int index) {
    // Set 2, index 3 gives 2 * 5 + 3 = 13, which is 0x12. Indices wrap modulo 36.
    return kDistinctColours[static_cast<std::size_t>(set * 5 + index) % kDistinctColours.size()];
}

void drawMapGraphics(std::vector<std::uint8_t>& image) {
    // image.at throws std::out_of_range if a constant points past the image.
    auto at = [&](std::int64_t offset) -> std::uint8_t& { return image.at(static_cast<std::size_t>(offset)); };
    std::int64_t layout = kLayoutPointerTable + 2 * 9;  // the layouts follow the nine pointers
    for (int world = 1; world <= 9; ++world) {
        const auto pointer = static_cast<std::uint16_t>(kLayoutWindow + (layout - kLayoutBankStart));
        at(kLayoutPointerTable + 2 * (world - 1)) = static_cast<std::uint8_t>(pointer & 0xFF);
        at(kLayoutPointerTable + 2 * (world - 1) + 1) = static_cast<std::uint8_t>(pointer >> 8);
        // World 9 gets a single screen.
        const int screens = world == 9 ? 1 : kScreensPerWorld[static_cast<std::size_t>(world - 1)];
        layout += screens * kScreenTiles;
        // Each layout ends with the end byte, and the next layout starts just after it.
        at(layout) = kLayoutEnd;
        layout += 1;
    }
    for (int quarter = 0; quarter < 4; ++quarter) {
        for (int tile = 0; tile < 256; ++tile) {
            // Tile 0x45's quarter 2 is (0x114 + 2) & 0xFF = 0x16.
            at(kTileQuarterTables + quarter * 256 + tile) = static_cast<std::uint8_t>((4 * tile + quarter) & 0xFF);
        }
    }
    for (int p = 0; p < 256; ++p) {
        const int value = p & 3;
        const std::int64_t pattern = kMapPatterns + p * kPatternBytes;
        for (int row = 0; row < 8; ++row) {
            // A plane row is all ones when the matching bit of the value is set, so every pixel
            // equals p & 3.
            at(pattern + row) = (value & 1) ? 0xFF : 0x00;
            at(pattern + 8 + row) = (value & 2) ? 0xFF : 0x00;
        }
        // Bit 7 of row 0 in the low plane is the top-left pixel.
        at(pattern) ^= 0x80;  // the top-left pixel's low bit
    }
    for (int world = 1; world <= 9; ++world) {
        at(kWorldColourSets + world - 1) = kSyntheticWorldColourSets[static_cast<std::size_t>(world - 1)];
    }
    for (int set = 0; set < kBackgroundSets; ++set) {
        for (int i = 0; i < kPaletteSetBytes; ++i) {
            at(kPaletteSets + set * kPaletteSetBytes + i) = syntheticMapColour(set, i);
        }
    }
}

void placeMapObjectsInSight(std::vector<std::uint8_t>& image) {
    for (int world = 0; world < 8; ++world) {
        for (int slot = 0; slot < 9; ++slot) {
            // Slot s of world w sits at index 9w + s in each table.
            const auto at = static_cast<std::size_t>(9 * world + slot);
            image[static_cast<std::size_t>(maps::kMapObjectScreen) + at] = 0;
            // Slot 0 sits at (48, 32) and slot 8 at (176, 160), all on screen 0 and within one
            // byte.
            image[static_cast<std::size_t>(maps::kMapObjectY) + at] = static_cast<std::uint8_t>(16 * (2 + slot));
            image[static_cast<std::size_t>(maps::kMapObjectX) + at] = static_cast<std::uint8_t>(16 * (3 + slot));
        }
    }
}

}  // namespace brimvale::test_support
