/*
 * Checks where placeLevelLabels puts level names by drawing each crowded map with renderWorldSvg,
 * reading the drawn circles, squares and pipe lines back out of the SVG, and testing every placed
 * name's halo against them, against earlier names and against the map's area. Each name has one
 * placement; a name that does not fit becomes a numbered callout, possibly with a leader line, or
 * is left unplaced. Further tests pin exact positions for a lone name, tie callout numbers to the
 * legend, and fix when a segment counts as crossing a box.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "maps/map_facts.h"
#include "maps/map_labels.h"
#include "maps/map_svg.h"

namespace brimvale::maps {
namespace {

// Used only in failure messages, to show which box went wrong.
std::string describe(const Box& b) {
    return "(" + std::to_string(b.x) + ", " + std::to_string(b.y) + ", " + std::to_string(b.width) + " x " +
           std::to_string(b.height) + ")";
}

// Widens a box equally on every side; for example, {10, 10, 4, 4} grown by 1 is {9, 9, 6, 6}.
Box grown(const Box& b, double by) { return {b.x - by, b.y - by, b.width + 2 * by, b.height + 2 * by}; }
// Every comparison below uses boxes at this size, so two names count as touching when their halos
// overlap.
Box withHalo(const Box& b) { return grown(b, kHalo); }

// Every circle and rectangle the map draws for its marks, read back from its
// SVG, as boxes (the level squares with their stroke), and its pipe lines.
std::vector<Box> drawnMarks(const MapMarks& marks, int screens, std::vector<Segment>& pipes) {
    // Only world number and screen count are set, which is all the drawing of the marks needs
    // here.
    WorldMap map;
    map.world = 1;
    map.screens = screens;
    const std::string svg = renderWorldSvg(map, marks);
    std::vector<Box> boxes;
    const std::regex circle(R"re(<circle cx="([-\d.]+)" cy="([-\d.]+)" r="([\d.]+)")re");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), circle); it != std::sregex_iterator(); ++it) {
        const double x = std::stod((*it)[1]), y = std::stod((*it)[2]), r = std::stod((*it)[3]);
        // A circle becomes the square that bounds it: centre 20, 30 with radius 4 gives {16, 26,
        // 8, 8}.
        boxes.push_back({x - r, y - r, 2 * r, 2 * r});
    }
    const std::regex pipe(R"re(<line x1="([-\d.]+)" y1="([-\d.]+)" x2="([-\d.]+)" y2="([-\d.]+)")re");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), pipe); it != std::sregex_iterator(); ++it) {
        // Pipes are appended, so the caller passes an empty vector and compares its length with
        // the marks' pipe count.
        pipes.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4])});
    }
    // Only rects inside a spot group with a title match, and only at non-negative coordinates.
    const std::regex square(R"re(<g class="spot"><title>[^<]*</title><rect x="([\d.]+)" y="([\d.]+)")re");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), square); it != std::sregex_iterator(); ++it) {
        // The rect's corner is moved back one pixel on each axis and given a full tile's size, so
        // the box includes the stroke drawn around the square.
        boxes.push_back({std::stod((*it)[1]) - 1, std::stod((*it)[2]) - 1, kTilePixels, kTilePixels});
    }
    return boxes;
}

struct Crowd {
    const char* name;
    int screens;
    MapMarks marks;
    // When true, the test requires that no callout was needed.
    bool everyNameWritten;      // no callout needed
    // When true, labels of kind Unplaced are allowed; otherwise any of them fails the test.
    bool someUnplaced = false;  // more names than the map can hold
};

// Spots on screen 0 in one row, from column from to column to inclusive, each named label plus its
// column; rowOfSpots(6, 2, 12, "e") gives e2 through e12.
MapMarks rowOfSpots(int row, int from, int to, const std::string& label) {
    MapMarks marks;
    for (int c = from; c <= to; ++c) marks.levels.push_back({{0, row, c}, label + std::to_string(c), ""});
    return marks;
}

std::vector<Crowd> crowds() {
    std::vector<Crowd> out;
    // What ran together, was cut or hidden before: neighbours with long names,
    // a name at the right edge, objects above the names.
    MapMarks before;
    // Spots are screen, row, column: close neighbours in rows 4 and 8, one at column 15, the right
    // edge, and one in row 2.
    before.levels = {{{0, 4, 12}, "e13", ""},    {{0, 4, 13}, "W7 e3", ""},  {{0, 4, 15}, "W2 e1", ""},
                     {{0, 8, 12}, "e13", ""},    {{0, 8, 13}, "Lost 6", ""}, {{0, 2, 0}, "5-Fortress 2", ""},
                     {{0, 10, 15}, "W3 e25", ""}};
    // These sit one row above the spots at columns 12 and 13 and above the one at row 8, column
    // 13.
    before.objects = {
        {{0, 3, 12}, "Fire Bro", "", "F"}, {{0, 3, 13}, "Boomerang Bro", "", "B"}, {{0, 7, 13}, "Hammer Bro", "", "H"}};
    out.push_back({"the names that ran together, were cut or hidden", 1, before, true});

    // Two screens, rows 2 and 10 and columns 0 and 15 give eight spots, all with the same long
    // name.
    MapMarks corners;
    for (int screen = 0; screen < 2; ++screen) {
        for (const int row : {2, 10}) {
            for (const int column : {0, 15}) {
                corners.levels.push_back({{screen, row, column}, "8-Fortress 2", ""});
            }
        }
    }
    out.push_back({"long names at every corner of both screens", 2, corners, true});

    MapMarks objects = rowOfSpots(6, 2, 12, "e");
    // Six Hammer Bros stand on level spots themselves, at columns 2, 4, 6, 8, 10 and 12.
    for (int c = 2; c <= 12; c += 2) objects.objects.push_back({{0, 6, c}, "Hammer Bro", "Star", "H"});
    objects.objects.push_back({{0, 6, 5}, "Canoe", "", ""});
    objects.objects.push_back({{0, 6, 5}, "HELP bubble", "", "!"});  // two on one spot
    // Coin Ships go one row above the spots, at columns 2, 5, 8 and 11.
    for (int c = 2; c <= 12; c += 3) objects.objects.push_back({{0, 5, c}, "Coin Ship", "P-Wing", "?"});
    out.push_back({"objects on and around a row of level spots", 1, objects, true});

    MapMarks block;
    for (int row = 4; row <= 7; ++row) {
        // Sixteen touching spots on screen 1, rows 4 to 7 and columns 5 to 8, with names longer
        // than a tile.
        for (int c = 5; c <= 8; ++c) block.levels.push_back({{1, row, c}, "6-Fortress " + std::to_string(c), ""});
    }
    // The two pipes cross the block corner to corner, one on each diagonal.
    block.pipes = {{{1, 3, 4}, {1, 8, 9}}, {{1, 8, 4}, {1, 3, 9}}};
    block.objects = {{{1, 5, 6}, "Hammer Bro", "", ""}};
    out.push_back({"a block of adjacent spots with long names, crossed by pipes", 2, block, false});

    // Sixteen long names in one row cannot all fit beside their spots, so callouts are allowed
    // here.
    out.push_back({"a whole row of adjacent spots with long names", 1, rowOfSpots(6, 0, 15, "5-Fortress "), false});

    // A damaged image's tables: every spot of two screens named twice, a
    // badge on every other one. It takes bounded time; what cannot be
    // placed is left to the legend.
    MapMarks packed;
    // 2 copies of 2 screens times 9 rows times 16 columns give 576 names, more than the map can
    // hold.
    for (int copy = 0; copy < 2; ++copy) {
        for (int screen = 0; screen < 2; ++screen) {
            for (int row = 2; row <= 10; ++row) {
                for (int c = 0; c < 16; ++c)
                    packed.levels.push_back({{screen, row, c}, "W8 e" + std::to_string(c), ""});
            }
        }
    }
    for (int c = 0; c < 16; c += 2) packed.objects.push_back({{0, 6, c}, "Hammer Bro", "", ""});
    out.push_back({"every spot named twice", 2, packed, false, true});
    return out;
}

TEST(MapLabels, NoNameCoversAnotherOrAMarkOrLeavesTheMap) {
    for (const Crowd& crowd : crowds()) {
        SCOPED_TRACE(crowd.name);
        // labels lines up with marks.levels by index, which the checks below rely on.
        const std::vector<PlacedLabel> labels = placeLevelLabels(crowd.marks, crowd.screens);
        std::vector<Segment> pipes;
        const std::vector<Box> marks = drawnMarks(crowd.marks, crowd.screens, pipes);
        // A pipe left undrawn, or drawn twice, would make the pipe checks pass or fail for the
        // wrong reason.
        EXPECT_EQ(pipes.size(), crowd.marks.pipes.size());
        const MapShapes shapes = mapShapes(crowd.marks, crowd.screens);
        ASSERT_EQ(labels.size(), crowd.marks.levels.size());
        int callouts = 0;
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const PlacedLabel& label = labels[i];
            SCOPED_TRACE(label.text + " " + describe(label.box));
            // An unplaced name has no box to check and is skipped after confirming the crowd
            // allows it.
            if (label.kind == LabelKind::Unplaced) {
                EXPECT_TRUE(crowd.someUnplaced);
                continue;
            }
            if (label.kind == LabelKind::Callout) {
                // Callouts are numbered in level order from #1, with no gaps, counting only
                // callouts.
                EXPECT_EQ(label.text, "#" + std::to_string(++callouts));
            } else {
                EXPECT_EQ(label.text, crowd.marks.levels[i].label);
            }
            // The box is the text's own, at the font's advance.
            EXPECT_DOUBLE_EQ(label.box.width, kAdvance * kLabelFontSize * static_cast<double>(label.text.size()));
            // The halo, not the bare box, must stay within the map's area.
            const Box halo = withHalo(label.box);
            EXPECT_TRUE(inside(halo, shapes.area));
            const MapSpot& at = crowd.marks.levels[i].spot;
            const Box spot{static_cast<double>(spotX(at.screen, at.column)), static_cast<double>(spotY(at.row)),
                           kTilePixels, kTilePixels};
            // A number may stand inside its own spot's outline, on nothing else.
            const Box outline{spot.x + kSquareStroke, spot.y + kSquareStroke, kTilePixels - 2 * kSquareStroke,
                              kTilePixels - 2 * kSquareStroke};
            // Only a callout whose whole halo fits inside its own spot's stroke is let off
            // touching that one square.
            const bool inSquare = label.kind == LabelKind::Callout && inside(halo, outline);
            for (const Box& mark : marks) {
                // Matching by corner and width picks out the spot's square among the boxes read
                // back; circle boxes have their own sizes.
                const bool ownSquare = mark.x == spot.x && mark.y == spot.y && mark.width == spot.width;
                if (!(inSquare && ownSquare)) {
                    EXPECT_FALSE(overlaps(halo, mark)) << "mark " << describe(mark);
                }
            }
            // Growing by half the pipe width counts the drawn thickness of the line, not just its
            // centre.
            for (const Segment& pipe : pipes) EXPECT_FALSE(crosses(pipe, grown(halo, kPipeWidth / 2))) << "a pipe";
            // Each pair of placed names is checked once, the later against the earlier.
            for (std::size_t j = 0; j < i; ++j) {
                if (labels[j].kind == LabelKind::Unplaced) continue;
                EXPECT_FALSE(overlaps(halo, withHalo(labels[j].box))) << "and " << labels[j].text;
            }
            if (label.hasLeader) {
                // A leader starts on its spot's edge and ends on its name.
                const Box start{label.leader.x1, label.leader.y1, 0, 0};
                // Each end is a zero-size box, so inside tests the point itself.
                const Box end{label.leader.x2, label.leader.y2, 0, 0};
                EXPECT_TRUE(inside(start, spot));
                EXPECT_TRUE(inside(end, label.box));
            }
        }
        // Crowds marked everyNameWritten must fit every name beside its spot without a single
        // callout.
        if (crowd.everyNameWritten) {
            EXPECT_EQ(callouts, 0);
        }
    }
}

TEST(MapLabels, ANameGoesRightAboveItsSpotWhenThereIsRoomElseBesideIt) {
    struct Case {
        MapSpot spot;
        const char* text;
        double x;  // expected box corner
        double y;
    };
    // The width of a three-character name; box widths scale with character count.
    const double width3 = 3 * kAdvance * kLabelFontSize;
    // Box height is ascent plus descent at the label font size.
    const double height = (kAscent + kDescent) * kLabelFontSize;
    const Case cases[] = {
        // Centred above the spot, clear of it by the halo.
        {{0, 6, 5}, "1-3", 88 - width3 / 2, 64 - kHalo - height},
        // At the top row, in the band above the screens.
        {{0, 2, 0}, "1-3", 8 - width3 / 2, -kHalo - height},
        // At the right edge, slid left so that it ends there.
        {{0, 6, 15}, "W2 e1", 256 - kHalo - 5 * kAdvance * kLabelFontSize, 64 - kHalo - height},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MapMarks marks;
        marks.levels = {{c.spot, c.text, ""}};
        // With one spot on one screen there is no crowding, so the name must be placed beside its
        // spot.
        const PlacedLabel label = placeLevelLabels(marks, 1).at(0);
        EXPECT_EQ(label.kind, LabelKind::Beside);
        EXPECT_DOUBLE_EQ(label.box.x, c.x);
        EXPECT_DOUBLE_EQ(label.box.y, c.y);
    }
    // A spot off the map gets no place, and does not disturb the others.
    MapMarks marks;
    // Screen 3 does not exist on a one-screen map, so that spot is left unplaced while the other
    // name is still placed.
    marks.levels = {{{3, 6, 5}, "off", ""}, {{0, 6, 5}, "1-3", ""}};
    const std::vector<PlacedLabel> labels = placeLevelLabels(marks, 1);
    EXPECT_EQ(labels[0].kind, LabelKind::Unplaced);
    EXPECT_EQ(labels[1].kind, LabelKind::Beside);
}

// Sixteen long names in a row force both callouts and leaders, so every explanation the legend
// gives has something to explain.
TEST(MapLabels, TheLegendSpellsOutEveryNumberAndLeaderTheMapShows) {
    const MapMarks marks = rowOfSpots(6, 0, 15, "5-Fortress ");
    WorldMap map;
    map.world = 5;
    map.screens = 1;
    const std::vector<PlacedLabel> labels = placeLevelLabels(marks, 1);
    const std::string svg = renderWorldSvg(map, marks);
    std::string legend;
    for (const LegendEntry& entry : mapLegend(map, marks)) legend += entry.text + "\n";
    int numbers = 0;
    int leaders = 0;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        SCOPED_TRACE(marks.levels[i].label);
        // Every kind of label, callout number or full name, appears as the text of an SVG text
        // element.
        EXPECT_NE(svg.find(">" + labels[i].text + "</text>"), std::string::npos);
        leaders += labels[i].kind == LabelKind::Leader ? 1 : 0;
        if (labels[i].kind != LabelKind::Callout) continue;
        ++numbers;
        // Each callout number needs a legend sentence naming its level and spot.
        EXPECT_NE(legend.find(labels[i].text + " is " + marks.levels[i].label + " (" + spotText(marks.levels[i].spot) +
                              "): no room for its name on the map."),
                  std::string::npos);
    }
    EXPECT_GT(numbers, 0);
    EXPECT_GT(leaders, 0);
    // Leaders get one general legend line, not one per leader.
    EXPECT_NE(legend.find("A thin line leads from a spot to its name"), std::string::npos);
}

TEST(MapLabels, SegmentsCrossABoxOnlyThroughItsInside) {
    // The box runs from 10 to 20 on both axes; lying on an edge or meeting only a corner does not
    // count as crossing.
    const Box box{10, 10, 10, 10};
    const struct {
        Segment line;
        bool crosses;
    } cases[] = {
        {{0, 15, 30, 15}, true},   // straight through
        {{0, 0, 30, 30}, true},    // diagonally through
        {{15, 15, 40, 40}, true},  // from inside out
        {{0, 10, 30, 10}, false},  // along an edge
        {{0, 0, 30, 0}, false},    // above it
        {{0, 0, 9, 30}, false},    // beside it
        {{20, 0, 20, 30}, false},  // along the right edge
        {{0, 25, 25, 0}, true},    // across a corner
        {{0, 20, 20, 0}, false},   // touching a corner only
    };
    // The corner cases are the subtle ones: x + y = 20 meets the box only at 10, 10, while x + y =
    // 25 cuts in from 10, 15 to 15, 10.
    for (const auto& c : cases) {
        EXPECT_EQ(crosses(c.line, box), c.crosses)
            << c.line.x1 << "," << c.line.y1 << " to " << c.line.x2 << "," << c.line.y2;
    }
}

}  // namespace
}  // namespace brimvale::maps
