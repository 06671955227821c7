/*
 * Checks that world maps are drawn pixel by pixel from a synthetic image's layouts, patterns and
 * palettes. Every faulty input must produce a plain grid with a reason rather than a picture or an
 * exception. drawWorldMap draws one world and drawWorldMaps draws all eight. Each WorldMap carries
 * drawn, whyPlain, screens and a palette-indexed picture. Expected colours come from the same
 * synthetic fixture that wrote the graphics, so a test fails when tiles, patterns or palettes are
 * read from the wrong place. Each fault spoils a fresh image in one byte and requires every other
 * world to still draw.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/world_tables.h"
#include "maps/map_facts.h"
#include "maps/nes_colours.h"
#include "maps/world_map.h"
#include "support/synthetic_image.h"

namespace brimvale::maps {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test_support::syntheticMapColour;

// A known identity, so the drawing depends only on the bytes.
const ImageIdentity kKnown{0x12345678, "synthetic", false};

Bytes mapImage(std::uint32_t fixtureSeed = 1) {
    Bytes image = test_support::buildSyntheticImage(fixtureSeed);
    test_support::drawMapGraphics(image);
    return image;
}

// The RGB value the drawn picture shows at (x, y).
std::uint32_t shownAt(const WorldMap& map, int x, int y) {
    // Pixels are row-major palette indices; at() makes an out-of-range coordinate fail the test
    // instead of reading past the picture.
    const auto& p = map.picture;
    return p.palette.at(
        p.pixels.at(static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)));
}

// What the synthetic graphics put at pixel value v of palette q in a world.
std::uint32_t expectedColour(int world, int q, int v) {
    // Value 0 uses colour 0 of the set whatever the palette; any other value uses entry 4q + v, so
    // q = 2, v = 3 gives entry 11.
    const int set = test_support::kSyntheticWorldColourSets[static_cast<std::size_t>(world - 1)];
    return kNesRgb[syntheticMapColour(set, v == 0 ? 0 : 4 * q + v)];
}

TEST(WorldMap, DrawsEachTileFromItsFourPatternsInItsPalette) {
    struct Case {
        int world, screen, row, column;
        std::uint8_t tile;
    };
    // A tile of each palette, on first, middle and last screens and at the corners.
    const std::vector<Case> cases{
        {1, 0, 2, 0, 0x12}, {2, 1, 5, 3, 0x45}, {3, 2, 10, 15, 0x9A}, {8, 3, 7, 8, 0xE7}, {6, 1, 2, 15, 0xC0}};
    // spotTileOffset takes the row before the screen.
    Bytes bytes = mapImage();
    for (const Case& c : cases)
        bytes[static_cast<std::size_t>(spotTileOffset(c.world, c.row, c.screen, c.column))] = c.tile;
    const RomImage image(bytes);

    for (const Case& c : cases) {
        SCOPED_TRACE("World " + std::to_string(c.world) + " tile " + std::to_string(c.tile));
        const WorldMap map = drawWorldMap(image, kKnown, c.world);
        ASSERT_TRUE(map.drawn) << map.whyPlain;
        EXPECT_EQ(map.picture.width, 256 * kScreensPerWorld[static_cast<std::size_t>(c.world - 1)]);
        // 144 pixels are nine rows (2 to 10) of 16 pixels each.
        EXPECT_EQ(map.picture.height, 144);
        const int x = spotX(c.screen, c.column);
        const int y = spotY(c.row);
        // The top two bits of the tile pick its palette: 0x12 gives 0, 0x45 gives 1, 0x9A gives 2,
        // and both 0xE7 and 0xC0 give 3.
        const int q = c.tile >> 6;
        // Upper left, lower left, upper right, lower right show the values 0 to 3;
        // each quarter's top-left pixel has its low bit flipped.
        const std::array<std::array<int, 2>, 4> corners{{{0, 0}, {0, 8}, {8, 0}, {8, 8}}};
        for (int value = 0; value < 4; ++value) {
            const int qx = x + corners[static_cast<std::size_t>(value)][0];
            const int qy = y + corners[static_cast<std::size_t>(value)][1];
            // Two interior pixels per 8×8 quarter must show that quarter's value.
            EXPECT_EQ(shownAt(map, qx + 3, qy + 5), expectedColour(c.world, q, value)) << "quarter " << value;
            EXPECT_EQ(shownAt(map, qx + 7, qy + 7), expectedColour(c.world, q, value)) << "quarter " << value;
            // The flipped corner makes quarter 0 show value 1 and quarter 3 show value 2 there, so
            // a pattern read one pixel out of place fails.
            EXPECT_EQ(shownAt(map, qx, qy), expectedColour(c.world, q, value ^ 1)) << "quarter " << value;
        }
    }
}

TEST(WorldMap, EveryWorldIsDrawnFromAGoodImage) {
    // A different fixture seed, so the drawing is not tied to one fixture's layout.
    const RomImage image(mapImage(3));
    const auto maps = drawWorldMaps(image, kKnown);
    ASSERT_EQ(maps.size(), 8u);
    for (const WorldMap& map : maps) {
        EXPECT_TRUE(map.drawn) << "World " << map.world << ": " << map.whyPlain;
        EXPECT_EQ(map.screens, kScreensPerWorld[static_cast<std::size_t>(map.world - 1)]);
    }
}

TEST(WorldMap, FallsBackToAPlainGridAndSaysWhy) {
    struct Case {
        const char* name;
        int world;
        std::function<void(Bytes&)> spoil;
        std::string why;
    };
    // Returns a closure that overwrites one byte of an image.
    const auto set = [](std::int64_t offset, std::uint8_t value) {
        return [=](Bytes& b) { b[static_cast<std::size_t>(offset)] = value; };
    };
    const std::vector<Case> cases{
        {"pointer below the bank's window", 2, set(kLayoutPointerTable + 3, 0x80),
         "the pointer to the World 2 map layout leads outside its bank"},
        {"pointer past the bank's end", 8, set(kLayoutPointerTable + 15, 0xBF),
         "the pointer to the World 8 map layout leads outside its bank"},
        {"end byte inside the layout", 3, set(kMapLayoutBases[2] + 200, 0xFF),
         "the World 3 map layout ends before its 3 screens"},
        {"no end byte after the layout", 1, set(kMapLayoutBases[0] + 144, 0x00),
         "the World 1 map layout does not end after its 1 screens"},
        {"colour set out of range", 5, set(kWorldColourSets + 4, 8),
         "the World 5 map palette set is not one of the 8 map sets"},
        {"colour not an NES colour", 7, set(kPaletteSets + 6 * 16 + 9, 0x40),
         "a colour of the World 7 map palette is not an NES colour"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case spoils a fresh image, so only its own fault is present.
        Bytes bytes = mapImage();
        c.spoil(bytes);
        const auto maps = drawWorldMaps(RomImage(bytes), kKnown);
        for (const WorldMap& map : maps) {
            if (map.world == c.world) {
                EXPECT_FALSE(map.drawn);
                EXPECT_EQ(map.whyPlain, c.why);
                EXPECT_TRUE(map.picture.pixels.empty());
                EXPECT_EQ(map.screens, kScreensPerWorld[static_cast<std::size_t>(c.world - 1)]);
            } else {
                // A fault in one world's data must not spread to the others.
                EXPECT_TRUE(map.drawn) << "World " << map.world << " should not suffer: " << map.whyPlain;
            }
        }
    }

    // An image the generation does not know is never drawn, however it reads.
    for (const WorldMap& map : drawWorldMaps(RomImage(mapImage()), ImageIdentity{})) {
        // An unknown identity gives the same reason for every world, even when the bytes are good.
        EXPECT_FALSE(map.drawn);
        EXPECT_EQ(map.whyPlain, kWhyUnknownImage);
    }
}

TEST(WorldMap, NeverFailsOnImagesThatAreNotMaps) {
    Bytes cut = mapImage();
    cut.resize(0x45010 + 100);  // the layouts are there, the patterns are not
    // An empty image, 16 bytes, a truncated image, and a full synthetic image whose map graphics
    // were never drawn.
    std::vector<Bytes> images{{}, Bytes(16, 0xFF), cut, test_support::buildSyntheticImage(5)};
    for (const Bytes& bytes : images) {
        SCOPED_TRACE(bytes.size());
        std::vector<WorldMap> maps;
        ASSERT_NO_THROW(maps = drawWorldMaps(RomImage(bytes), kKnown));
        ASSERT_EQ(maps.size(), 8u);
        for (const WorldMap& map : maps) {
            EXPECT_FALSE(map.drawn);
            EXPECT_FALSE(map.whyPlain.empty());
        }
    }
    // The truncated image is reported as too short rather than with some other reason.
    EXPECT_EQ(drawWorldMap(RomImage(cut), kKnown, 1).whyPlain, kWhyShortImage);
    // World numbers outside 1 to 8 give an undrawn map; an exception here would fail the test.
    EXPECT_FALSE(drawWorldMap(RomImage(mapImage()), kKnown, 9).drawn);
    EXPECT_FALSE(drawWorldMap(RomImage(mapImage()), kKnown, 0).drawn);
}

}  // namespace
}  // namespace brimvale::maps
