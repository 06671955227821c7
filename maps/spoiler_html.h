#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/image_identity.h"
#include "core/rom_image.h"
#include "maps/map_marks.h"
#include "maps/world_map.h"

namespace brimvale::maps {

// The spoiler as one HTML file that needs nothing outside itself: no request
// (a content policy forbids any), no script. An index of links, then each
// world's map (inline SVG, its screens an embedded PNG) with its marks listed
// beside it, then the text spoiler as it is.

struct SpoilerHeader {
    std::string title;               // the page's title and top heading
    std::vector<std::string> lines;  // the hash, the seed, the settings...
};

// What stands beside a world's map, as plain text: each level mark (its
// label, then where it came from and its place), each pipe pair (its colour,
// then its ends), each map object and each note.
struct SideLists {
    std::vector<std::pair<std::string, std::string>> levels;  // label, the rest
    std::vector<std::pair<std::string, std::string>> pipes;   // colour, text
    std::vector<std::string> objects;
    std::vector<std::string> notes;
};
SideLists sideLists(const WorldMap& map, const MapMarks& marks);

// The document from maps already drawn. marks[i] belongs to maps[i]; a map
// without marks gets none.
std::string buildSpoilerHtml(std::span<const WorldMap> maps, std::span<const MapMarks> marks,
                             const SpoilerHeader& header, std::string_view text);

// Draws Worlds 1 to 8 from the output image (input names the image it was
// made from), then builds the document. marksPerWorld[0] is World 1's.
std::string renderSpoilerHtml(const RomImage& outputImage, const ImageIdentity& input,
                              std::span<const MapMarks> marksPerWorld, const SpoilerHeader& header,
                              std::string_view text);

}  // namespace brimvale::maps
