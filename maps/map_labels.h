#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "maps/map_marks.h"

namespace brimvale::maps {

// Where the names of the level spots go on a world's map, so that none covers
// another name or a mark and none is cut at the map's edge. Everything here
// is in the map's SVG units: a spot is 16 x 16, a screen 256 x 144.

// An axis-aligned box: x, y its top-left corner.
struct Box {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double right() const { return x + width; }
    double bottom() const { return y + height; }
};

// Whether two boxes share any area (touching edges do not).
bool overlaps(const Box& a, const Box& b);
// Whether inner lies wholly inside outer.
bool inside(const Box& inner, const Box& outer);

struct Segment {
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
};
// Whether a segment passes through the inside of a box.
bool crosses(const Segment& line, const Box& box);

// The labels' font. It is monospace, so that a name's width is its number of
// characters times one advance: the common monospace fonts (DejaVu Sans
// Mono, Liberation Mono, Menlo, Consolas, Courier) advance 0.55 to 0.602 em
// and reach from 0.95 em above the baseline to 0.3 em below it at most, so
// the boxes below hold the drawn text whichever of them the browser picks.
inline constexpr std::string_view kLabelFont = "DejaVu Sans Mono, Liberation Mono, Menlo, Consolas, monospace";
inline constexpr double kLabelFontSize = 7;
inline constexpr double kAdvance = 0.62;  // em per character
inline constexpr double kAscent = 0.95;   // em above the baseline
inline constexpr double kDescent = 0.3;   // em below it
// The white halo drawn around each name (a stroke of twice this), which the
// placer keeps clear of everything else too.
inline constexpr double kHalo = 1;
// A level spot's square is outlined this wide, inside its 16 x 16 box; a
// numbered name may stand within the outline.
inline constexpr double kSquareStroke = 2;

// The box of a text of that size with its top-left corner at (x, y); the
// baseline lies kAscent * size below y. Characters are counted as code points.
Box textBox(std::string_view text, double size, double x, double y);

// How a label ended up on the map.
enum class LabelKind {
    Beside,    // next to its spot
    Leader,    // a little way off, joined to its spot by a thin line
    Callout,   // no room for the name: a number "#n" in or by its square, spelt out in the legend
    Unplaced,  // not even the number fits; the lists beside the map still name it
};

struct PlacedLabel {
    LabelKind kind = LabelKind::Unplaced;
    std::string text;  // what is written on the map: the name, or "#n" for a callout
    int callout = 0;   // n of a callout, from 1 in the order of the marks; 0 otherwise
    Box box;           // the written text's box (without its halo)
    Segment leader;    // from the spot's edge to the box, for Leader and a Callout drawn away from its spot
    bool hasLeader = false;
};

// What the labels must keep clear of: the map's area (labels stay inside),
// the marks' boxes and their lines (the pipes).
struct LabelScene {
    Box area;
    std::vector<Box> marks;
    std::vector<Segment> lines;
};

// A name for a spot: spot is the box of the mark it names.
struct LabelRequest {
    Box spot;
    std::string text;
};

// Places every label greedily in the order given, deterministically: first
// each at the first free position beside its spot (above, below, right,
// left, then the diagonals; above and below also slid along the spot to stay
// inside the area), avoiding leader lines where it can; then those that found none
// at the nearest free place a little way off, with a leader line; else as a
// numbered callout, inside the spot's square when nothing else stands there.
// A placed label's box with its halo overlaps no mark (but for a number in
// its own square), no mark's line and no other label, and lies inside the
// area.
std::vector<PlacedLabel> placeLabels(const LabelScene& scene, std::span<const LabelRequest> requests);

// Whether a spot lies on a map of that many screens.
bool spotOnMap(const MapSpot& spot, int screens);

// The shapes a world's marks draw, from the marks and the map's width in
// screens, for the placer and the SVG alike.
struct BadgeSpot {
    double x = 0;  // the centre of an object's badge
    double y = 0;
};
struct MapShapes {
    Box area;                       // where labels may go: the map and a band above and below it
    std::vector<Box> marks;         // every drawn spot square, badge and pipe end
    std::vector<Segment> lines;     // the pipe lines
    std::vector<BadgeSpot> badges;  // one per object of the marks, in order (unused for one off the map)
};
inline constexpr double kLabelBand = 12;  // above and below the screens, room for the names of spots at the edges
inline constexpr double kBadgeRadius = 5;
inline constexpr double kPipeEndRadius = 4;
inline constexpr double kPipeWidth = 3;  // a pipe pair's line
MapShapes mapShapes(const MapMarks& marks, int screens);

// The labels of a world's level spots on its map, in the order of
// marks.levels (a level off the map gets an Unplaced label).
std::vector<PlacedLabel> placeLevelLabels(const MapMarks& marks, int screens);

}  // namespace brimvale::maps
