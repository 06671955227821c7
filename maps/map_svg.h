#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/xml_text.h"
#include "maps/map_labels.h"
#include "maps/map_marks.h"
#include "maps/world_map.h"

namespace brimvale::maps {

// The colour of the n-th pipe pair of a world (from 0), cycling.
std::string_view pipeColour(std::size_t n);

// A place on the map as the player reads it beside the map's numbers:
// "screen 2, row 5, column 3" (screens counted from 1 as written under the
// map, rows and columns as numbered along its left side and under it).
std::string spotText(const MapSpot& spot);

// The world's map as one SVG element: the drawn screens as an embedded PNG,
// or a plain grid of the screens when the map is not drawn, with its row,
// column and screen numbers and every mark that lies on the map, each level
// spot's name placed clear of every other name and mark. Marks off the map
// are left to the text beside it. Styled by its own attributes, so that it
// looks the same wherever it is put.
std::string renderWorldSvg(const WorldMap& map, const MapMarks& marks);
// The same with the names already placed (placeLevelLabels of these marks).
std::string renderWorldSvg(const WorldMap& map, const MapMarks& marks, std::span<const PlacedLabel> labels);

// One line of a map's legend: a small picture of a mark (an SVG element
// drawn as on the map) and what it means.
struct LegendEntry {
    std::string symbol;
    std::string text;
};

// What the marks drawn on a world's map mean: the level spots and their
// names, the pipe pairs, each badge of the map objects there, leader lines
// and numbered names where the map has them, and how places are numbered.
std::vector<LegendEntry> mapLegend(const WorldMap& map, const MapMarks& marks);
std::vector<LegendEntry> mapLegend(const WorldMap& map, const MapMarks& marks, std::span<const PlacedLabel> labels);

}  // namespace brimvale::maps
