#include "maps/map_svg.h"

#include <array>
#include <sstream>

#include "maps/map_facts.h"

namespace brimvale::maps {

namespace {

// Easy to tell apart on the maps' greens, blues and browns.
constexpr std::array<std::string_view, 8> kPipeColours{"#ff2a6d", "#00e5ff", "#ffd400", "#b14aff",
                                                       "#ff8c00", "#39ff14", "#ffffff", "#1e3cff"};
constexpr std::string_view kGridFill = "#d8dccf";
constexpr std::string_view kGridLine = "#aab09c";
constexpr std::string_view kScreenLine = "#5b6150";

int centreX(const MapSpot& s) { return spotX(s.screen, s.column) + kTilePixels / 2; }
int centreY(const MapSpot& s) { return spotY(s.row) + kTilePixels / 2; }

void plainGrid(std::ostringstream& out, const WorldMap& map, int width) {
    out << "<rect width=\"" << width << "\" height=\"" << kMapHeight << "\" fill=\"" << kGridFill << "\"/>";
    out << "<path fill=\"none\" stroke=\"" << kGridLine << "\" stroke-width=\"0.5\" d=\"";
    for (int x = kTilePixels; x < width; x += kTilePixels) out << "M" << x << " 0V" << kMapHeight;
    for (int y = kTilePixels; y < kMapHeight; y += kTilePixels) out << "M0 " << y << "H" << width;
    out << "\"/>";
    for (int s = 0; s < map.screens; ++s) {
        out << "<rect x=\"" << s * kScreenWidth << "\" width=\"" << kScreenWidth << "\" height=\"" << kMapHeight
            << "\" fill=\"none\" stroke=\"" << kScreenLine << "\"/>";
        out << "<text class=\"screen\" x=\"" << s * kScreenWidth + kScreenWidth / 2 << "\" y=\"" << kMapHeight - 4
            << "\">Screen " << s + 1 << "</text>";
    }
}

}  // namespace

std::string_view pipeColour(std::size_t n) { return kPipeColours[n % kPipeColours.size()]; }

bool spotOnMap(const MapSpot& spot, int screens) {
    return spot.screen >= 0 && spot.screen < screens && spot.row >= kFirstMapRow &&
           spot.row < kFirstMapRow + kScreenRows && spot.column >= 0 && spot.column < kScreenColumns;
}

std::string spotText(const MapSpot& spot) {
    return "screen " + std::to_string(spot.screen + 1) + ", row " + std::to_string(spot.row) + ", column " +
           std::to_string(spot.column);
}

std::string renderWorldSvg(const WorldMap& map, const MapMarks& marks) {
    const int width = map.screens * kScreenWidth;
    std::ostringstream out;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"map\" viewBox=\"0 " << -kLabelBand << " " << width << " "
        << kMapHeight + kLabelBand << "\" style=\"--screens:" << map.screens << "\" role=\"img\">";
    out << "<title>World " << map.world << " map" << (map.drawn ? "" : " (plain grid)") << "</title>";
    if (map.drawn) {
        out << "<image class=\"tiles\" width=\"" << map.picture.width << "\" height=\"" << map.picture.height
            << "\" href=\"" << pngDataUri(map.picture) << "\"/>";
    } else {
        plainGrid(out, map, width);
    }

    for (std::size_t i = 0; i < marks.pipes.size(); ++i) {
        const PipeMark& pipe = marks.pipes[i];
        if (!spotOnMap(pipe.from, map.screens) || !spotOnMap(pipe.to, map.screens)) continue;
        const std::string_view colour = pipeColour(i);
        out << "<g class=\"pipe\" stroke=\"" << colour << "\"><title>Pipe " << i + 1 << ": "
            << escapeXml(spotText(pipe.from)) << " to " << escapeXml(spotText(pipe.to)) << "</title>";
        out << "<line x1=\"" << centreX(pipe.from) << "\" y1=\"" << centreY(pipe.from) << "\" x2=\"" << centreX(pipe.to)
            << "\" y2=\"" << centreY(pipe.to) << "\"/>";
        for (const MapSpot* end : {&pipe.from, &pipe.to}) {
            out << "<circle cx=\"" << centreX(*end) << "\" cy=\"" << centreY(*end) << "\" r=\"4\" fill=\"" << colour
                << "\"/>";
        }
        out << "</g>";
    }

    for (const LevelMark& level : marks.levels) {
        if (!spotOnMap(level.spot, map.screens)) continue;
        const int x = spotX(level.spot.screen, level.spot.column);
        const int y = spotY(level.spot.row);
        out << "<g class=\"level\"><title>" << escapeXml(level.label);
        if (!level.origin.empty()) out << ": " << escapeXml(level.origin);
        out << "</title><rect x=\"" << x + 1 << "\" y=\"" << y + 1 << "\" width=\"" << kTilePixels - 2 << "\" height=\""
            << kTilePixels - 2 << "\"/><text x=\"" << x + kTilePixels / 2 << "\" y=\"" << y - 2 << "\">"
            << escapeXml(level.label) << "</text></g>";
    }

    for (const ObjectMark& object : marks.objects) {
        if (!spotOnMap(object.start, map.screens)) continue;
        // Without a badge, the kind's first letter; a name that starts outside ASCII gets "?".
        const bool ascii = !object.kind.empty() && static_cast<unsigned char>(object.kind[0]) < 0x80;
        const std::string initial = !object.badge.empty() ? object.badge : ascii ? object.kind.substr(0, 1) : "?";
        out << "<g class=\"object\"><title>" << escapeXml(object.kind);
        if (!object.item.empty()) out << " with " << escapeXml(object.item);
        out << "</title><circle cx=\"" << centreX(object.start) << "\" cy=\"" << centreY(object.start)
            << "\" r=\"5\"/><text x=\"" << centreX(object.start) << "\" y=\"" << centreY(object.start) + 3 << "\">"
            << escapeXml(initial) << "</text></g>";
    }
    out << "</svg>";
    return out.str();
}

}  // namespace brimvale::maps
