#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/image_identity.h"
#include "core/rom_image.h"
#include "maps/map_labels.h"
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

// A world's panel as every view lays it out (the HTML spoiler, and the page
// from the same value): the note on a map drawn as a plain grid, the map's
// frame with its label, then the lists beside it in their order, each with
// its heading and the kind of its lines. A list with no line is left out.
enum class PanelLineKind {
    legend,  // a small SVG of the mark, and what it means
    level,   // the level's label (in bold), and where it came from and its place
    pipe,    // the pipe pair's colour (a swatch), and its ends
    plain,   // nothing, and the text
};
struct PanelList {
    std::string_view heading;
    PanelLineKind kind = PanelLineKind::plain;
    std::vector<std::pair<std::string, std::string>> lines;
};
struct WorldPanel {
    std::string whyPlain;    // "Drawn as a plain grid: ..." for a map not drawn; else empty
    std::string frameLabel;  // what the scrolling frame says it is
    std::vector<PanelList> lists;
};
WorldPanel worldPanel(const WorldMap& map, const MapMarks& marks, std::span<const PlacedLabel> labels);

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
