/*
 * Draws one world's map as a single SVG string and builds the legend entries that explain it.
 * renderWorldSvg paints in a fixed order: paper, the tiles or a plain grid, the numbers, pipes,
 * the route line, level squares, object badges, route stops and finally every name, so names lie
 * over all other marks. Both public functions draw names from labels in marks.levels order; the
 * overloads without labels compute them with placeLevelLabels, and those given labels recompute
 * them when their count does not match marks.levels. Badge centres come from mapShapes, the same
 * shapes the placer kept names clear of, and anything whose spot fails spotOnMap is left out. Each
 * helper in the unnamed namespace writes one kind of mark into a stream, so the legend reuses them
 * inside small pictures made by symbol.
 */
#include "maps/map_svg.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <sstream>

#include "maps/map_facts.h"

namespace brimvale::maps {

namespace {

// Easy to tell apart on the maps' greens, blues and browns.
constexpr std::array<std::string_view, 8> kPipeColours{"#ff2a6d", "#00e5ff", "#ffd400", "#b14aff",
                                                       "#ff8c00", "#39ff14", "#ffffff", "#1e3cff"};
constexpr std::string_view kPaper = "#f4f3ec";  // around the screens, under the numbers
constexpr std::string_view kInk = "#4a4f40";    // the row, column and screen numbers
constexpr std::string_view kGridFill = "#d8dccf";
constexpr std::string_view kGridLine = "#aab09c";
constexpr std::string_view kScreenLine = "#5b6150";
constexpr std::string_view kBadgeFill = "#ffd400";
constexpr std::string_view kSymbolBackdrop = "#5f7350";  // behind the legend's white marks
// The way through: a dashed black line on a white casing, and a red disc
// with the order in the corner of each level to win.
constexpr std::string_view kRouteInk = "#000";
constexpr std::string_view kRouteStopFill = "#d0021b";
// The casing is 1.6 wider than the dashed line, so 0.8 of white shows on each side of it.
constexpr double kRouteWidth = 1.2;
constexpr double kRouteCasing = 2.8;
// Stops are centred kRouteStopRadius - 1 in from a spot's top-left corner (see routeStop's
// callers), so each disc reaches 1 unit past the spot's top and left edges.
constexpr double kRouteStopRadius = 3.6;
constexpr double kRouteStopSize = 5;

// Row numbers stand in a margin left of the screens; under the label band
// below them, the column numbers of each screen, then the screens' numbers.
constexpr double kNumberSize = 5;
constexpr double kCaptionSize = 7;
constexpr double kBadgeSize = 6;
constexpr double kRowMargin = 10;
// Below the screens and the label band, a 1-unit gap, then the ascent of the numbers: kMapHeight +
// 12 + 1 + 0.95 * 5 = kMapHeight + 17.75.
constexpr double kColumnsBaseline = kMapHeight + kLabelBand + 1 + kAscent * kNumberSize;
// Adds the numbers' descent (1.5), a 1-unit gap and the caption's ascent (6.65), so 9.15 below the
// column numbers.
constexpr double kCaptionBaseline = kColumnsBaseline + kDescent * kNumberSize + 1 + kAscent * kCaptionSize;
// Adds the caption's descent (2.1) and a 1-unit gap, which puts the bottom at kMapHeight + 30; the
// view's height is derived from it.
constexpr double kMapBottom = kCaptionBaseline + kDescent * kCaptionSize + 1;

// spotX and spotY give a tile's top-left corner, so half a tile is added; 2.0 keeps the half exact
// if the tile size is odd.
double centreX(const MapSpot& s) { return spotX(s.screen, s.column) + kTilePixels / 2.0; }
double centreY(const MapSpot& s) { return spotY(s.row) + kTilePixels / 2.0; }

// The attributes every text of a map or legend picture inherits.
void fontAttributes(std::ostringstream& out) {
    // With text-anchor middle, every x given to a text is its centre, which is why nameText and
    // the number texts pass centres.
    out << " font-family=\"" << kLabelFont << "\" font-weight=\"bold\" text-anchor=\"middle\"";
}

// A name in black on a white halo, filling its box.
void nameText(std::ostringstream& out, const Box& box, std::string_view text) {
    // The centre of the box is x, and y is the baseline, kAscent * size below the top, the same
    // rule textBox uses, so the drawn name fills the box the placer chose. The stroke of 2 * kHalo
    // reaches kHalo beyond the glyphs, and paint-order puts it under the fill.
    out << "<text x=\"" << box.x + box.width / 2 << "\" y=\"" << box.y + kAscent * kLabelFontSize << "\" font-size=\""
        << kLabelFontSize << "\" fill=\"#000\" stroke=\"#fff\" stroke-width=\"" << 2 * kHalo
        << "\" stroke-linejoin=\"round\" paint-order=\"stroke\">" << escapeXml(text) << "</text>";
}

// The outline of a level spot, inside its 16 x 16 box: white with dark
// edges, which shows on the darkest map and on the plain grid alike.
void levelSquare(std::ostringstream& out, double x, double y) {
    // Insetting by half the stroke keeps the 2-wide outline's outer edge on the tile's edge.
    const double inset = kSquareStroke / 2;
    // Both passes trace the same rectangle: the dark 2-wide stroke first, then a 1-wide white one
    // on top, leaving 0.5 of dark on each side of the white.
    for (const auto& [colour, width] : {std::pair{"#1d1f1a", kSquareStroke}, std::pair{"#fff", kSquareStroke / 2}}) {
        out << "<rect x=\"" << x + inset << "\" y=\"" << y + inset << "\" width=\"" << kTilePixels - kSquareStroke
            << "\" height=\"" << kTilePixels - kSquareStroke << "\" fill=\"none\" stroke=\"" << colour
            << "\" stroke-width=\"" << width << "\"/>";
    }
}

void leaderLine(std::ostringstream& out, const Segment& s) {
    // A white 2-wide casing under a 0.8-wide black line, so the leader shows on dark and light
    // tiles alike.
    for (const auto& [colour, width] : {std::pair{"#fff", 2.0}, std::pair{"#000", 0.8}}) {
        out << "<line class=\"leader\" x1=\"" << s.x1 << "\" y1=\"" << s.y1 << "\" x2=\"" << s.x2 << "\" y2=\"" << s.y2
            << "\" stroke=\"" << colour << "\" stroke-width=\"" << width << "\" stroke-linecap=\"round\"/>";
    }
}

void pipeLine(std::ostringstream& out, double x1, double y1, double x2, double y2, std::string_view colour) {
    // The line has no stroke of its own; it takes the colour from the enclosing group's stroke
    // attribute, which every caller writes, while the end discs are filled explicitly.
    out << "<line x1=\"" << x1 << "\" y1=\"" << y1 << "\" x2=\"" << x2 << "\" y2=\"" << y2 << "\" stroke-width=\""
        << kPipeWidth << "\" stroke-linecap=\"round\" opacity=\"0.9\"/>";
    for (const auto& [x, y] : {std::pair{x1, y1}, std::pair{x2, y2}}) {
        out << "<circle cx=\"" << x << "\" cy=\"" << y << "\" r=\"" << kPipeEndRadius << "\" fill=\"" << colour
            << "\"/>";
    }
}

void badge(std::ostringstream& out, double x, double y, std::string_view letters) {
    // The text sits (0.95 - 0.3) / 2 * 6 = 1.95 below the centre, so the glyphs span y - 3.75 to y
    // + 3.75 and are centred on the disc.
    out << "<circle cx=\"" << x << "\" cy=\"" << y << "\" r=\"" << kBadgeRadius << "\" fill=\"" << kBadgeFill
        << "\" stroke=\"#000\" stroke-width=\"0.5\"/><text x=\"" << x << "\" y=\""
        << y + (kAscent - kDescent) / 2 * kBadgeSize << "\" font-size=\"" << kBadgeSize << "\" fill=\"#000\">"
        << escapeXml(letters) << "</text>";
}

void routeLine(std::ostringstream& out, const std::vector<std::pair<double, double>>& points) {
    // A path of one point draws nothing visible, so a route with fewer than two spots on the map
    // leaves only its title.
    if (points.size() < 2) return;
    std::ostringstream d;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Builds "M x y" then "L x y" for each later point, e.g. "M8 8L24 8"; the same data serves
        // both passes below.
        d << (i == 0 ? "M" : "L") << points[i].first << " " << points[i].second;
    }
    // The white, slightly transparent casing goes first and the dashed black line (3 on, 2 off)
    // over it.
    out << "<path d=\"" << d.str() << "\" fill=\"none\" stroke=\"#fff\" stroke-width=\"" << kRouteCasing
        << "\" stroke-linejoin=\"round\" stroke-linecap=\"round\" opacity=\"0.85\"/>";
    out << "<path d=\"" << d.str() << "\" fill=\"none\" stroke=\"" << kRouteInk << "\" stroke-width=\"" << kRouteWidth
        << "\" stroke-dasharray=\"3 2\" stroke-linejoin=\"round\"/>";
}

// The order in which a level is won, in the top left corner of its spot.
void routeStop(std::ostringstream& out, double x, double y, std::size_t order) {
    // Centred like a badge: the number's baseline lies (0.95 - 0.3) / 2 * 5 = 1.625 below the
    // disc's centre.
    out << "<circle cx=\"" << x << "\" cy=\"" << y << "\" r=\"" << kRouteStopRadius << "\" fill=\"" << kRouteStopFill
        << "\" stroke=\"#fff\" stroke-width=\"0.6\"/><text x=\"" << x << "\" y=\""
        << y + (kAscent - kDescent) / 2 * kRouteStopSize << "\" font-size=\"" << kRouteStopSize << "\" fill=\"#fff\">"
        << order << "</text>";
}

// Without a badge of its own, the kind's first letter; a name that starts
// outside ASCII gets "?".
std::string badgeOf(const ObjectMark& object) {
    if (!object.badge.empty()) return object.badge;
    // Only the first byte is tested, so a kind starting with a multi-byte UTF-8 character is not
    // cut in half by substr; an empty kind also gets "?".
    const bool ascii = !object.kind.empty() && static_cast<unsigned char>(object.kind[0]) < 0x80;
    return ascii ? object.kind.substr(0, 1) : "?";
}

void numberText(std::ostringstream& out, double x, double y, double size, const std::string& text) {
    // Overrides the bold inherited from the root element; the text is written without escaping,
    // and every caller passes digits or "Screen n".
    out << "<text x=\"" << x << "\" y=\"" << y << "\" font-size=\"" << size << "\" fill=\"" << kInk
        << "\" font-weight=\"normal\">" << text << "</text>";
}

// Rows down the left side, columns under each screen, then the screens.
void numbers(std::ostringstream& out, int screens) {
    out << "<g class=\"numbers\">";
    // Each row number is centred in the left margin (the view starts kRowMargin left of screen 0)
    // and vertically on its row, as badges are.
    for (int row = kFirstMapRow; row < kFirstMapRow + kScreenRows; ++row) {
        numberText(out, -kRowMargin / 2, spotY(row) + kTilePixels / 2.0 + (kAscent - kDescent) / 2 * kNumberSize,
                   kNumberSize, std::to_string(row));
    }
    for (int screen = 0; screen < screens; ++screen) {
        for (int column = 0; column < kScreenColumns; ++column) {
            numberText(out, spotX(screen, column) + kTilePixels / 2.0, kColumnsBaseline, kNumberSize,
                       std::to_string(column));
        }
        // Screens are counted from 1 in the caption, centred under each screen's width.
        numberText(out, screen * kScreenWidth + kScreenWidth / 2.0, kCaptionBaseline, kCaptionSize,
                   "Screen " + std::to_string(screen + 1));
    }
    out << "</g>";
}

void plainGrid(std::ostringstream& out, int screens) {
    const int width = screens * kScreenWidth;
    out << "<rect width=\"" << width << "\" height=\"" << kMapHeight << "\" fill=\"" << kGridFill << "\"/>";
    out << "<path fill=\"none\" stroke=\"" << kGridLine << "\" stroke-width=\"0.5\" d=\"";
    // Lines start one tile in and stop before the far edge, so only inner grid lines are drawn;
    // the outer edges come from the screen outlines below.
    for (int x = kTilePixels; x < width; x += kTilePixels) out << "M" << x << " 0V" << kMapHeight;
    for (int y = kTilePixels; y < kMapHeight; y += kTilePixels) out << "M0 " << y << "H" << width;
    out << "\"/>";
    for (int s = 0; s < screens; ++s) {
        out << "<rect x=\"" << s * kScreenWidth << "\" width=\"" << kScreenWidth << "\" height=\"" << kMapHeight
            << "\" fill=\"none\" stroke=\"" << kScreenLine << "\"/>";
    }
}

// A legend's picture: w x h units drawn twice their size on a backdrop like a map's.
std::string symbol(double w, double h, const std::ostringstream& content, std::string_view backdrop = kSymbolBackdrop) {
    std::ostringstream out;
    // The viewBox is w x h while the element is 2w x 2h, which doubles every unit; the root's font
    // attributes make the legend's texts match the map's.
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"symbol\" viewBox=\"0 0 " << w << " " << h << "\" width=\""
        << 2 * w << "\" height=\"" << 2 * h << "\" aria-hidden=\"true\"";
    fontAttributes(out);
    out << "><rect width=\"" << w << "\" height=\"" << h << "\" fill=\"" << backdrop << "\"/>" << content.str()
        << "</svg>";
    return out.str();
}

}  // namespace

// The index wraps around the palette, so pipe 8 shares pipe 0's colour.
std::string_view pipeColour(std::size_t n) { return kPipeColours[n % kPipeColours.size()]; }

std::string spotText(const MapSpot& spot) { return mapSpotText(spot); }

std::string renderWorldSvg(const WorldMap& map, const MapMarks& marks) {
    return renderWorldSvg(map, marks, placeLevelLabels(marks, map.screens));
}

std::string renderWorldSvg(const WorldMap& map, const MapMarks& marks, std::span<const PlacedLabel> labels) {
    // Labels of another size cannot belong to these marks, so they are recomputed through the
    // two-argument overload.
    if (labels.size() != marks.levels.size()) return renderWorldSvg(map, marks);  // not these marks' names
    const int width = map.screens * kScreenWidth;
    const MapShapes shapes = mapShapes(marks, map.screens);
    // The view begins kRowMargin left of the screens for the row numbers and kLabelBand above them
    // for names; its height reaches kMapBottom, past the screen captions, and there is no margin
    // right of the last screen.
    const Box view{-kRowMargin, -kLabelBand, width + kRowMargin, kMapBottom + kLabelBand};
    std::ostringstream out;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"map\" viewBox=\"" << view.x << " " << view.y << " "
        << view.width << " " << view.height << "\" style=\"--map-width:" << view.width << "\" role=\"img\"";
    fontAttributes(out);
    out << "><title>World " << map.world << " map" << (map.drawn ? "" : " (plain grid)") << "</title>";
    out << "<rect x=\"" << view.x << "\" y=\"" << view.y << "\" width=\"" << view.width << "\" height=\"" << view.height
        << "\" fill=\"" << kPaper << "\"/>";
    if (map.drawn) {
        // The PNG is drawn at its own size from the origin; pixelated rendering keeps tiles crisp
        // when the SVG is scaled.
        out << "<image class=\"tiles\" width=\"" << map.picture.width << "\" height=\"" << map.picture.height
            << "\" image-rendering=\"pixelated\" href=\"" << pngDataUri(map.picture) << "\"/>";
    } else {
        plainGrid(out, map.screens);
    }
    numbers(out, map.screens);

    for (std::size_t i = 0; i < marks.pipes.size(); ++i) {
        const PipeMark& pipe = marks.pipes[i];
        // A pipe with either end off the map is not drawn, but i still counts it, so its colour
        // and "Pipe n" follow its place in marks.pipes.
        if (!spotOnMap(pipe.from, map.screens) || !spotOnMap(pipe.to, map.screens)) continue;
        const std::string_view colour = pipeColour(i);
        out << "<g class=\"pipe\" stroke=\"" << colour << "\"><title>Pipe " << i + 1 << ": "
            << escapeXml(spotText(pipe.from)) << " to " << escapeXml(spotText(pipe.to)) << "</title>";
        pipeLine(out, centreX(pipe.from), centreY(pipe.from), centreX(pipe.to), centreY(pipe.to), colour);
        out << "</g>";
    }

    if (marks.route) {
        const RouteMark& route = *marks.route;
        out << "<g class=\"route\"><title>Way through: " << escapeXml(route.text) << "</title>";
        std::vector<std::pair<double, double>> points;
        for (const MapSpot& spot : route.walked) {
            // Off-map spots are dropped, so the line joins the on-map spots on either side of them
            // directly.
            if (spotOnMap(spot, map.screens)) points.emplace_back(centreX(spot), centreY(spot));
        }
        routeLine(out, points);
        out << "</g>";
    }

    // The squares first, then the objects, then every name over them all.
    const auto title = [&](const LevelMark& level) {
        out << "<title>" << escapeXml(level.label);
        if (!level.origin.empty()) out << ": " << escapeXml(level.origin);
        out << " (" << escapeXml(spotText(level.spot)) << ")</title>";
    };
    for (const LevelMark& level : marks.levels) {
        if (!spotOnMap(level.spot, map.screens)) continue;
        out << "<g class=\"spot\">";
        title(level);
        levelSquare(out, spotX(level.spot.screen, level.spot.column), spotY(level.spot.row));
        out << "</g>";
    }
    // The index is kept because shapes.badges holds one centre per object in marks.objects order,
    // including objects skipped here.
    for (std::size_t i = 0; i < marks.objects.size(); ++i) {
        const ObjectMark& object = marks.objects[i];
        if (!spotOnMap(object.start, map.screens)) continue;
        out << "<g class=\"object\"><title>" << escapeXml(object.kind);
        if (!object.item.empty()) out << " with " << escapeXml(object.item);
        out << " (" << escapeXml(spotText(object.start)) << ")</title>";
        badge(out, shapes.badges[i].x, shapes.badges[i].y, badgeOf(object));
        out << "</g>";
    }
    if (marks.route) {
        // Stop numbers follow the position in cleared, so an off-map level still uses its number
        // and the ones after it keep theirs.
        for (std::size_t i = 0; i < marks.route->cleared.size(); ++i) {
            const MapSpot& spot = marks.route->cleared[i];
            if (!spotOnMap(spot, map.screens)) continue;
            out << "<g class=\"route-stop\"><title>Way through, level " << i + 1 << " (" << escapeXml(spotText(spot))
                << ")</title>";
            routeStop(out, spotX(spot.screen, spot.column) + kRouteStopRadius - 1,
                      spotY(spot.row) + kRouteStopRadius - 1, i + 1);
            out << "</g>";
        }
    }
    for (std::size_t i = 0; i < marks.levels.size(); ++i) {
        const LevelMark& level = marks.levels[i];
        // labels[i] names marks.levels[i]; the size check above keeps this index in range.
        const PlacedLabel& label = labels[i];
        if (!spotOnMap(level.spot, map.screens)) continue;
        out << "<g class=\"level\">";
        title(level);
        // The leader goes first so the name's halo covers its end; an Unplaced label gets only the
        // title, and a callout is drawn as its "#n" text.
        if (label.hasLeader) leaderLine(out, label.leader);
        if (label.kind != LabelKind::Unplaced) nameText(out, label.box, label.text);
        out << "</g>";
    }
    out << "</svg>";
    return out.str();
}

std::vector<LegendEntry> mapLegend(const WorldMap& map, const MapMarks& marks) {
    return mapLegend(map, marks, placeLevelLabels(marks, map.screens));
}

std::vector<LegendEntry> mapLegend(const WorldMap& map, const MapMarks& marks, std::span<const PlacedLabel> labels) {
    if (labels.size() != marks.levels.size()) return mapLegend(map, marks);
    std::vector<LegendEntry> legend;
    std::ostringstream level;
    levelSquare(level, 10, 12);
    // The name is centred on x = 18 above the square: "3-7" is 3 * 0.62 * 7 = 13.02 wide, so its
    // left edge is at 18 - 6.51 = 11.49 and its top at 1.
    nameText(level, textBox("3-7", kLabelFontSize, 18 - 3 * kAdvance * kLabelFontSize / 2, 1), "3-7");
    legend.push_back({symbol(36, 30, level),
                      "Level spot, with the name of the level it holds now; where that level came from shows when "
                      "pointing at it, and under \"Levels\"."});

    // The leader picture is added only when at least one label on this map needed a leader.
    if (std::any_of(labels.begin(), labels.end(), [](const PlacedLabel& l) { return l.kind == LabelKind::Leader; })) {
        std::ostringstream leader;
        levelSquare(leader, 2, 12);
        const Box name = textBox("3-7", kLabelFontSize, 24, 1);
        leaderLine(leader, {16, 16, name.x, name.bottom()});
        nameText(leader, name, "3-7");
        legend.push_back({symbol(40, 30, leader),
                          "A thin line leads from a spot to its name where there was no "
                          "room right beside it."});
    }
    // One entry per callout, in level order, and one per Unplaced level on the map; Unplaced
    // levels off the map are left to the lists beside it.
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const PlacedLabel& label = labels[i];
        if (label.kind == LabelKind::Callout) {
            std::ostringstream callout;
            const Box number = textBox(label.text, kLabelFontSize, 0, 0);
            // At least a tile wide, or the number plus its halo on both sides, plus 2 on each
            // side: "#12" is 13.02 + 2 wide, under 16, so the picture is 20; "#123" gives 17.36 +
            // 2 + 4 = 23.36.
            const double width = std::max<double>(kTilePixels, number.width + 2 * kHalo) + 4;
            levelSquare(callout, (width - kTilePixels) / 2, 2);
            // The number is centred in the 20-high picture, its top 10 - height / 2, over the
            // square drawn from y 2 to 18.
            nameText(callout, textBox(label.text, kLabelFontSize, (width - number.width) / 2, 10 - number.height / 2),
                     label.text);
            legend.push_back({symbol(width, 20, callout), label.text + " is " + marks.levels[i].label + " (" +
                                                              spotText(marks.levels[i].spot) +
                                                              "): no room for its name on the map."});
        } else if (label.kind == LabelKind::Unplaced && spotOnMap(marks.levels[i].spot, map.screens)) {
            std::ostringstream square;
            levelSquare(square, 4, 4);
            legend.push_back({symbol(24, 24, square), marks.levels[i].label + " (" + spotText(marks.levels[i].spot) +
                                                          "): no room for its name on the map."});
        }
    }

    // Matches the drawing, which skips any pipe with an end off the map, so the entry appears only
    // when a pipe line is actually drawn.
    const bool pipes = std::any_of(marks.pipes.begin(), marks.pipes.end(), [&](const PipeMark& p) {
        return spotOnMap(p.from, map.screens) && spotOnMap(p.to, map.screens);
    });
    if (pipes) {
        std::ostringstream pipe;
        pipe << "<g stroke=\"" << pipeColour(0) << "\">";
        pipeLine(pipe, 6, 18, 34, 6, pipeColour(0));
        pipe << "</g>";
        legend.push_back({symbol(40, 24, pipe),
                          "Pipe pair: a line of the pair's own colour joins the two ends of "
                          "one pipe (listed under \"Pipes\")."});
    }

    if (marks.route) {
        std::ostringstream route;
        // A bent sample path passing the square at (12, 0), with stop 1 in that square's corner,
        // placed as the map places stops.
        routeLine(route, {{4, 20}, {20, 20}, {20, 8}, {36, 8}});
        levelSquare(route, 12, 0);
        routeStop(route, 12 + kRouteStopRadius - 1, kRouteStopRadius - 1, 1);
        legend.push_back({symbol(40, 24, route),
                          "Way through: the line runs through every spot Mario stands on from the Start to the "
                          "castle, and the numbers give the order of the fewest levels to win on the way (" +
                              marks.route->text + ")."});
    }

    // Each badge once, in the order the objects come, with every kind that shows it.
    std::vector<std::pair<std::string, std::vector<std::string>>> badges;
    for (const ObjectMark& object : marks.objects) {
        if (!spotOnMap(object.start, map.screens)) continue;
        const std::string letters = badgeOf(object);
        // A linear search keeps badges in the order they first appear; the same letters from
        // different kinds share one entry.
        auto at = std::find_if(badges.begin(), badges.end(), [&](const auto& b) { return b.first == letters; });
        if (at == badges.end()) {
            badges.emplace_back(letters, std::vector<std::string>{});
            // The search result is end() here, so it is pointed at the element just added.
            at = std::prev(badges.end());
        }
        // Each kind is listed once per badge, however many objects of it there are.
        if (std::find(at->second.begin(), at->second.end(), object.kind) == at->second.end())
            at->second.push_back(object.kind);
    }
    for (const auto& [letters, kinds] : badges) {
        std::ostringstream mark;
        badge(mark, 8, 8, letters);
        std::string names;
        // Joins the kinds with ", ", with no separator before the first.
        for (const std::string& kind : kinds) names += (names.empty() ? "" : ", ") + kind;
        legend.push_back({symbol(16, 16, mark), names + ": map object where it starts (its chest item under \"On "
                                                        "the map\")."});
    }

    std::ostringstream grid;
    // The sample row number 8 stands left of the square and column 3 below it, the same 8 and 3
    // passed to spotText in the text.
    numberText(grid, 5, 12, kNumberSize, "8");
    numberText(grid, 18, 24, kNumberSize, "3");
    grid << "<rect x=\"10\" y=\"2\" width=\"16\" height=\"16\" fill=\"" << kGridFill << "\" stroke=\"" << kScreenLine
         << "\"/>";
    // Drawn on the paper colour, like the margins that hold the map's own numbers.
    legend.push_back({symbol(30, 26, grid, kPaper),
                      "Rows are numbered down the left side, columns under each screen and screens under the "
                      "columns: a place reads \"" +
                          spotText({0, 8, 3}) + "\"."});
    return legend;
}

}  // namespace brimvale::maps
