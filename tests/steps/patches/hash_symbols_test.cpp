/*
 * Checks how hash symbols become names and pictures. hashSymbolNames and hashSymbolLine give the
 * six names with the top row first. decodeHashSymbol draws one symbol's tiles from the image into
 * a SymbolPicture of RGBA pixels. hashSymbolPictures returns all six pictures only when the
 * image's data CRC is in a known list. The picture tests use a synthetic image with symbol tiles
 * drawn in by drawSymbolTiles.
 */
#include <gtest/gtest.h>

#include "core/generation_error.h"
#include "core/image_identity.h"
#include "steps/patches/hash_symbols.h"
#include "support/synthetic_image.h"

namespace brimvale {

using namespace brimvale::patches;
namespace {

// 0xRRGGBBAA of one pixel.
std::uint32_t pixel(const SymbolPicture& picture, int x, int y) {
    // Pixels are stored row by row at four bytes each, so pixel (x, y) starts at byte (y * kSide +
    // x) * 4.
    const auto at = static_cast<std::size_t>((y * SymbolPicture::kSide + x) * 4);
    // Packs red, green, blue and alpha into one value, with red highest.
    return static_cast<std::uint32_t>(picture.rgba[at] << 24 | picture.rgba[at + 1] << 16 | picture.rgba[at + 2] << 8 |
                                      picture.rgba[at + 3]);
}

constexpr std::uint32_t kClear = 0;
constexpr std::uint32_t kColour1 = 0x982220FF;  // NES colour 0x16
constexpr std::uint32_t kColour3 = 0x001E74FF;  // NES colour 0x01

TEST(HashSymbols, NamesTheRowsTopFirst) {
    // Symbols 3, 1, 9, 0, 6, 4 from hashSymbols(42, "JYHGV") name the rows: 3 is 1000, 6 is 8000
    // and 4 is 2000.
    EXPECT_EQ(hashSymbolNames(42, "JYHGV"),
              (std::array<std::string_view, 6>{"1000", "Fire Flower", "Note Block", "Mushroom", "8000", "2000"}));
    // Symbols 6, 1, 9, 3, 5, 6 joined with ", ", so both 6s read 8000.
    EXPECT_EQ(hashSymbolLine(42, "0"), "8000, Fire Flower, Note Block, 1000, 4000, 8000");
}

TEST(HashSymbols, DecodesTilesFromTheTitleBanksMirroredWhereTheGameMirrors) {
    std::vector<std::uint8_t> bytes = test_support::buildSyntheticImage(1);
    test_support::drawSymbolTiles(bytes);
    const RomImage image(bytes);

    // Each case samples row 0 and row 15 at six columns.
    struct Case {
        int symbol;
        std::array<std::uint32_t, 6> top;     // row 0 at x 0, 1, 2 and 13, 14, 15
        std::array<std::uint32_t, 6> bottom;  // row 15 at x 0, 1, 3 and 8, 9, 11
    };
    const std::vector<Case> cases{
        // 0x91 = 10010001, its right half mirrored.
        {0,
         {kColour1, kColour3, kClear, kClear, kColour3, kColour1},
         {kColour1, kClear, kColour1, kColour1, kClear, kClear}},
        // 0x95 = 10010101 from bank $04 and 0xD5 = 11010101 from bank $7F share
        // a place in their banks.
        {2,
         {kColour1, kColour3, kClear, kClear, kColour3, kColour1},
         {kColour1, kClear, kColour1, kColour1, kClear, kClear}},
        {11,
         {kColour1, kColour3, kClear, kClear, kColour3, kColour1},
         {kColour1, kColour1, kColour1, kColour1, kClear, kClear}},
        // Two tiles, 0x9B then 0x99 (10011001), neither mirrored.
        {3,
         {kColour1, kColour3, kClear, kClear, kClear, kClear},
         {kColour1, kClear, kColour1, kColour1, kClear, kColour1}},
    };
    for (const Case& c : cases) {
        const SymbolPicture picture = decodeHashSymbol(image, c.symbol);
        const std::array<int, 6> topX{0, 1, 2, 13, 14, 15};
        const std::array<int, 6> bottomX{0, 1, 3, 8, 9, 11};
        for (std::size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(pixel(picture, topX[i], 0), c.top[i]) << "symbol " << c.symbol << " x " << topX[i];
            EXPECT_EQ(pixel(picture, bottomX[i], 15), c.bottom[i]) << "symbol " << c.symbol << " x " << bottomX[i];
        }
        EXPECT_EQ(pixel(picture, 4, 7), kClear);  // between the drawn rows
    }
    // Symbol 12 is past symbol 11, the last one decoded above, and throws; decoding from an image
    // of zeroes throws too.
    EXPECT_THROW(decodeHashSymbol(image, 12), GenerationError);
    EXPECT_THROW(decodeHashSymbol(RomImage(std::vector<std::uint8_t>(0x40000)), 0), GenerationError);
}

TEST(HashSymbols, PicturesOnlyForAKnownImage) {
    std::vector<std::uint8_t> bytes = test_support::buildSyntheticImage(1);
    test_support::drawSymbolTiles(bytes);
    const RomImage image(bytes);
    // With no list of known images, no pictures are returned.
    EXPECT_FALSE(hashSymbolPictures(image, 42, "JYHGV"));

    // Listing the image's own data CRC makes the image known.
    const std::vector<KnownImage> known{{imageDataCrc(bytes), "synthetic"}};
    const auto pictures = hashSymbolPictures(image, 42, "JYHGV", known);
    ASSERT_TRUE(pictures);
    // The pictures come in row order and match the symbols that hashSymbols(42, "JYHGV") gives.
    const std::array<int, 6> symbols{3, 1, 9, 0, 6, 4};
    for (std::size_t r = 0; r < symbols.size(); ++r) {
        EXPECT_EQ((*pictures)[r].rgba, decodeHashSymbol(image, symbols[r]).rgba) << r;
    }
}

}  // namespace
}  // namespace brimvale
