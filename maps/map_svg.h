#pragma once

#include <string>
#include <string_view>

#include "core/xml_text.h"
#include "maps/map_marks.h"
#include "maps/world_map.h"

namespace brimvale::maps {

// Where the picture of a world's screens starts inside its SVG: a band above
// it holds the labels of the top row's spots.
inline constexpr int kLabelBand = 10;

// The colour of the n-th pipe pair of a world (from 0), cycling.
std::string_view pipeColour(std::size_t n);

// Whether a spot lies on a map of that many screens.
bool spotOnMap(const MapSpot& spot, int screens);

// "screen 2, row 5, column 3" (screens counted from 1 for the reader).
std::string spotText(const MapSpot& spot);

// The world's map as one SVG element: the drawn screens as an embedded PNG,
// or a plain grid of the screens when the map is not drawn, with every mark
// that lies on the map. Marks off the map are left to the text beside it.
std::string renderWorldSvg(const WorldMap& map, const MapMarks& marks);

}  // namespace brimvale::maps
