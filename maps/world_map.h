#pragma once

#include <string>
#include <vector>

#include "core/image_identity.h"
#include "core/rom_image.h"
#include "maps/png_writer.h"

namespace brimvale::maps {

// One world's map as the game draws it from an image: every screen side by
// side, 256 x 144 pixels a screen, in the world's own palette. When the map
// cannot be drawn (an image that is not a known cartridge, or map data that
// do not read as a map), drawn is false, the picture is empty and
// whyPlain says why; the marks then stand on a plain grid of the screens.
struct WorldMap {
    int world = 0;    // 1 to 8
    int screens = 0;  // as the game has them, drawn or not
    bool drawn = false;
    std::string whyPlain;
    IndexedPicture picture;  // 16 colours: palette q, value v at 4q + v; value 0 is the backdrop, index 0
};

// Reasons a map is not drawn.
inline constexpr const char* kWhyUnknownImage = "the input image is not a known cartridge";
inline constexpr const char* kWhyShortImage = "the image is too short to hold the maps' tiles, patterns and palettes";

// Draws one world (1 to 8) from the image's bytes as they are: give it the
// output image, so that whatever a step wrote into the map shows. input is the
// identity of the image the output was made from. Never throws for any image.
WorldMap drawWorldMap(const RomImage& image, const ImageIdentity& input, int world);

// Worlds 1 to 8 in order.
std::vector<WorldMap> drawWorldMaps(const RomImage& image, const ImageIdentity& input);

}  // namespace brimvale::maps
