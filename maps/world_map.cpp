/*
 * Draws each world's overworld map from the output image into a palette picture, or gives the
 * reason it cannot. drawChecked first checks the image identity and length, then finds the world's
 * layout through a pointer table, then reads its palette set. Any failure stops it, with a reason
 * in whyPlain and drawn left false. Otherwise it paints each layout tile as quarter patterns into
 * a 16-colour picture. drawWorldMap guards the world number and turns any GenerationError into a
 * plain grid. drawWorldMaps returns Worlds 1 to kWorldCount in order.
 */
#include "maps/world_map.h"

#include <array>
#include <cstdint>
#include <optional>

#include "core/generation_error.h"
#include "maps/map_facts.h"
#include "maps/nes_colours.h"

namespace brimvale::maps {

namespace {

// Marks the end of the 256 map patterns and of the palette sets. drawChecked checks the image
// reaches both before reading any of them.
constexpr std::int64_t kPatternsEnd = kMapPatterns + 256 * kPatternBytes;
constexpr std::int64_t kPaletteSetsEnd = kPaletteSets + kBackgroundSets * kPaletteSetBytes;

std::string worldName(int world) { return "World " + std::to_string(world); }

// The file offset of a world's layout, or the reason it cannot be read.
std::optional<std::int64_t> layoutOffset(const RomImage& image, int world, int screens, std::string& why) {
    // The table holds one 2-byte pointer per world. A pointer within the bank's window maps to
    // file offset kLayoutBankStart plus its distance past kLayoutWindow.
    const std::uint16_t pointer = image.word(kLayoutPointerTable + 2 * (world - 1));
    const std::int64_t offset = kLayoutBankStart + (static_cast<std::int64_t>(pointer) - kLayoutWindow);
    const std::int64_t length = static_cast<std::int64_t>(screens) * kScreenTiles;
    // The bank must hold every tile of every screen and one more byte for the end marker. A
    // pointer below the window would give an offset before the bank.
    if (pointer < kLayoutWindow || offset + length + 1 > kLayoutBankStart + kLayoutBankSize) {
        why = "the pointer to the " + worldName(world) + " map layout leads outside its bank";
        return std::nullopt;
    }
    // An end marker among the tiles means the layout is shorter than the world's screen count.
    for (std::int64_t i = 0; i < length; ++i) {
        if (image.byte(offset + i) == kLayoutEnd) {
            why = "the " + worldName(world) + " map layout ends before its " + std::to_string(screens) + " screens";
            return std::nullopt;
        }
    }
    // The marker must follow the last screen directly, so a longer layout is rejected too.
    if (image.byte(offset + length) != kLayoutEnd) {
        why = "the " + worldName(world) + " map layout does not end after its " + std::to_string(screens) + " screens";
        return std::nullopt;
    }
    return offset;
}

// The world's 16 background colours (NES indices), or the reason they cannot be read.
std::optional<std::array<std::uint8_t, kPaletteSetBytes>> worldColours(const RomImage& image, int world,
                                                                       std::string& why) {
    // Each world has one byte naming its palette set. Only sets below kBackgroundSets lie in the
    // checked range.
    const std::uint8_t set = image.byte(kWorldColourSets + world - 1);
    if (set >= kBackgroundSets) {
        why = "the " + worldName(world) + " map palette set is not one of the " + std::to_string(kBackgroundSets) +
              " map sets";
        return std::nullopt;
    }
    std::array<std::uint8_t, kPaletteSetBytes> colours{};
    for (int i = 0; i < kPaletteSetBytes; ++i) {
        colours[static_cast<std::size_t>(i)] = image.byte(kPaletteSets + set * kPaletteSetBytes + i);
        // Every colour must be a valid NES index, so the later kNesRgb lookup stays in the table.
        if (colours[static_cast<std::size_t>(i)] >= kNesColours) {
            why = "a colour of the " + worldName(world) + " map palette is not an NES colour";
            return std::nullopt;
        }
    }
    return colours;
}

// Draws the 8x8 pattern p at (x, y) of the picture in palette q.
void drawPattern(const RomImage& image, std::uint8_t p, int q, int x, int y, IndexedPicture& picture) {
    // A pattern is two bit planes of 8 bytes each, the low plane first. Bit 7 of each byte is the
    // leftmost pixel.
    const std::int64_t at = kMapPatterns + static_cast<std::int64_t>(p) * kPatternBytes;
    for (int row = 0; row < 8; ++row) {
        const std::uint8_t low = image.byte(at + row);
        const std::uint8_t high = image.byte(at + 8 + row);
        std::uint8_t* out = picture.pixels.data() + static_cast<std::size_t>(y + row) * picture.width + x;
        for (int column = 0; column < 8; ++column) {
            const int bit = 7 - column;
            const int value = ((low >> bit) & 1) | (((high >> bit) & 1) << 1);
            // Value 0 maps to entry 0, the backdrop, whatever the palette. Other values pick an
            // entry in palette q's group of four. Example: low and high bits both 1 give value 3,
            // which in palette 2 is entry 11.
            out[column] = static_cast<std::uint8_t>(value == 0 ? 0 : 4 * q + value);
        }
    }
}

WorldMap drawChecked(const RomImage& image, const ImageIdentity& input, int world) {
    WorldMap map;
    map.world = world;
    // The screen count is set before any check, so even a plain grid knows the map's width.
    map.screens = kScreensPerWorld[static_cast<std::size_t>(world - 1)];
    if (!input.known()) {
        map.whyPlain = kWhyUnknownImage;
        return map;
    }
    if (!image.contains(0, kPatternsEnd) || !image.contains(0, kPaletteSetsEnd)) {
        map.whyPlain = kWhyShortImage;
        return map;
    }
    const auto layout = layoutOffset(image, world, map.screens, map.whyPlain);
    if (!layout) return map;
    const auto colours = worldColours(image, world, map.whyPlain);
    if (!colours) return map;

    IndexedPicture& picture = map.picture;
    picture.width = map.screens * kScreenWidth;
    picture.height = kMapHeight;
    // The picture is zero-filled first. Pixels no pattern covers show the backdrop.
    picture.pixels.assign(static_cast<std::size_t>(picture.width) * picture.height, 0);
    for (int i = 0; i < kPaletteSetBytes; ++i) {
        // Value 0 of every palette shows the backdrop, byte 0 of the set.
        const std::uint8_t colour = (*colours)[static_cast<std::size_t>(i % 4 == 0 ? 0 : i)];
        picture.palette.push_back(kNesRgb[colour]);
    }
    for (int screen = 0; screen < map.screens; ++screen) {
        for (int row = 0; row < kScreenRows; ++row) {
            for (int column = 0; column < kScreenColumns; ++column) {
                // Layout bytes run screen by screen, and within each screen row by row.
                const std::uint8_t tile = image.byte(*layout + screen * kScreenTiles + row * kScreenColumns + column);
                const int x = spotX(screen, column);
                const int y = row * kTilePixels;
                // Each tile is built from quarter patterns. Quarter table q holds 256 bytes, one
                // pattern index per tile number, and each quarter is drawn at its own offset
                // within the tile.
                for (std::size_t quarter = 0; quarter < kQuarterPlaces.size(); ++quarter) {
                    const std::uint8_t pattern =
                        image.byte(kTileQuarterTables + static_cast<std::int64_t>(quarter) * 256 + tile);
                    drawPattern(image, pattern, tilePalette(tile), x + kQuarterPlaces[quarter].x,
                                y + kQuarterPlaces[quarter].y, picture);
                }
            }
        }
    }
    // drawn is set only after every tile has been painted. Each early return above leaves it
    // false.
    map.drawn = true;
    return map;
}

}  // namespace

WorldMap drawWorldMap(const RomImage& image, const ImageIdentity& input, int world) {
    // An out-of-range world gets a reason but no screen count, because kScreensPerWorld is indexed
    // only for worlds 1 to kWorldCount.
    if (world < 1 || world > kWorldCount) {
        WorldMap none;
        none.world = world;
        none.whyPlain = "there is no World " + std::to_string(world) + " map";
        return none;
    }
    try {
        return drawChecked(image, input, world);
    } catch (const GenerationError&) {
        // The checks above keep every read inside the image; should one still
        // fall outside, the map is a plain grid rather than a failure.
        WorldMap plain;
        plain.world = world;
        plain.screens = kScreensPerWorld[static_cast<std::size_t>(world - 1)];
        plain.whyPlain = kWhyShortImage;
        return plain;
    }
}

std::vector<WorldMap> drawWorldMaps(const RomImage& image, const ImageIdentity& input) {
    std::vector<WorldMap> maps;
    maps.reserve(kWorldCount);
    // Worlds are added in order, so index i holds World i + 1, as buildSpoilerHtml expects when
    // matching marks to maps.
    for (int world = 1; world <= kWorldCount; ++world) maps.push_back(drawWorldMap(image, input, world));
    return maps;
}

}  // namespace brimvale::maps
