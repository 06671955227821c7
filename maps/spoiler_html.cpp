/*
 * Writes the HTML spoiler page from drawn world maps, their marks, a header and the text spoiler.
 * buildSpoilerHtml writes the head (content policy and the kStyle sheet), the header lines, a
 * navigation list, one section per world and finally the text in a pre block. Each world's section
 * places level labels once, builds a WorldPanel from them, and writes the map's SVG inside a
 * scrolling frame, then the panel's lists beside it through writeList. worldPanel is the layout
 * value both this page and other views use. renderSpoilerHtml first draws the maps from the output
 * image.
 */
#include "maps/spoiler_html.h"

#include <sstream>

#include "maps/map_svg.h"

namespace brimvale::maps {

namespace {

// Readable from a phone's width up; the maps scroll sideways inside their
// frame, which takes the keyboard focus.
constexpr std::string_view kStyle = R"(
:root{color-scheme:light dark;--ink:#1d1f1a;--paper:#fbfaf5;--line:#c9c6b8;--accent:#8a1c1c}
@media (prefers-color-scheme:dark){:root{--ink:#e9e6dc;--paper:#1b1c18;--line:#4a4a42;--accent:#ff8a80}}
*{box-sizing:border-box}
body{margin:0;padding:1rem;font:16px/1.45 system-ui,sans-serif;color:var(--ink);background:var(--paper)}
main{max-width:70rem;margin:0 auto}
h1{font-size:1.5rem;margin:.2rem 0}
a{color:var(--accent)}
a:focus,.frame:focus{outline:3px solid var(--accent);outline-offset:2px}
.header p{margin:.1rem 0}
nav ul{display:flex;flex-wrap:wrap;gap:.4rem;list-style:none;padding:0}
nav a{display:inline-block;padding:.3rem .7rem;border:1px solid var(--line);border-radius:.4rem;text-decoration:none}
section{border-top:1px solid var(--line);margin-top:1.2rem}
.frame{overflow-x:auto;border:1px solid var(--line);width:fit-content;max-width:100%}
svg.map{display:block;height:auto;width:calc(var(--map-width) * 2px);max-width:none}
@media (max-width:720px){svg.map{width:calc(var(--map-width) * 1.5px)}}
svg.map .tiles{image-rendering:pixelated;image-rendering:crisp-edges}
.why{font-style:italic}
.side{display:grid;grid-template-columns:repeat(auto-fit,minmax(15rem,1fr));gap:0 1.5rem}
.side ul{padding-left:1.2rem;margin:.2rem 0}
.side .legend ul{padding-left:0}
.legend li{list-style:none;display:flex;gap:.5rem;align-items:center;margin:.25rem 0}
.legend svg{flex:none}
.swatch{display:inline-block;width:.9em;height:.9em;border:1px solid #000;vertical-align:-.1em;margin-right:.3em}
pre{white-space:pre-wrap;overflow-wrap:anywhere;font-size:.85rem}
)";

// Adds " (off the map)" when spotOnMap says the spot lies outside the world's screens, so every
// list still shows such a spot.
std::string placeText(const MapSpot& spot, int screens) {
    return spotText(spot) + (spotOnMap(spot, screens) ? "" : " (off the map)");
}

// The list's lines as the HTML spoiler writes them.
void writeList(std::ostringstream& out, const PanelList& list) {
    // Only the legend list gets the legend class, which the style sheet uses to drop bullets and
    // lay out symbol rows.
    out << "<div" << (list.kind == PanelLineKind::legend ? " class=\"legend\"" : "") << "><h3>" << list.heading
        << "</h3><ul>";
    for (const auto& [first, second] : list.lines) {
        out << "<li>";
        switch (list.kind) {
        // Legend symbols are SVG markup and are written as they are. Level labels are escaped. A
        // pipe's first text is a colour written into the swatch's style. Plain lines have no first
        // part.
        case PanelLineKind::legend: out << first; break;  // the mark's own SVG
        case PanelLineKind::level: out << "<b>" << escapeXml(first) << "</b>"; break;
        case PanelLineKind::pipe: out << "<span class=\"swatch\" style=\"background:" << first << "\"></span>"; break;
        case PanelLineKind::plain: break;
        }
        // The second text is always escaped, whatever the kind.
        out << escapeXml(second) << "</li>";
    }
    out << "</ul></div>";
}

void worldSection(std::ostringstream& out, const WorldMap& map, const MapMarks& marks) {
    // The section id "world-N" is the target of the navigation link. The heading's own id names
    // the section for assistive tools.
    out << "<section id=\"world-" << map.world << "\" aria-labelledby=\"world-" << map.world << "-heading\">";
    out << "<h2 id=\"world-" << map.world << "-heading\">World " << map.world << "</h2>";
    // Labels are placed once, and the same placement feeds both the panel's legend and the SVG, so
    // both show the same labels.
    const std::vector<PlacedLabel> labels = placeLevelLabels(marks, map.screens);
    const WorldPanel panel = worldPanel(map, marks, labels);
    if (!panel.whyPlain.empty()) out << "<p class=\"why\">" << escapeXml(panel.whyPlain) << "</p>";
    // tabindex 0 lets keyboard users focus the frame and scroll a map wider than the screen.
    out << "<div class=\"frame\" tabindex=\"0\" aria-label=\"" << escapeXml(panel.frameLabel) << "\">"
        << renderWorldSvg(map, marks, labels) << "</div>";
    out << "<div class=\"side\">";
    for (const PanelList& list : panel.lists) writeList(out, list);
    out << "</div></section>";
}

}  // namespace

WorldPanel worldPanel(const WorldMap& map, const MapMarks& marks, std::span<const PlacedLabel> labels) {
    WorldPanel panel;
    // Only a map that was not drawn gets the note, built from the map's own reason.
    if (!map.drawn) panel.whyPlain = "Drawn as a plain grid: " + map.whyPlain + ".";
    panel.frameLabel = "World " + std::to_string(map.world) + " map, scrolls sideways";
    PanelList legend{"Legend", PanelLineKind::legend, {}};
    for (LegendEntry& entry : mapLegend(map, marks, labels)) {
        legend.lines.emplace_back(std::move(entry.symbol), std::move(entry.text));
    }
    PanelList levels{"Levels", PanelLineKind::level, {}};
    for (const LevelMark& level : marks.levels) {
        // A level line reads as its label in bold, then ": " and the origin when there is one,
        // then its place in brackets.
        levels.lines.emplace_back(level.label, (level.origin.empty() ? "" : ": " + level.origin) + " (" +
                                                   placeText(level.spot, map.screens) + ")");
    }
    PanelList pipes{"Pipes", PanelLineKind::pipe, {}};
    for (std::size_t i = 0; i < marks.pipes.size(); ++i) {
        const PipeMark& pipe = marks.pipes[i];
        // Pipes are numbered from 1, and pipe i takes pipeColour(i), so the same index picks the
        // same colour in the list as on the map.
        pipes.lines.emplace_back(std::string(pipeColour(i)), "Pipe " + std::to_string(i + 1) + ": " +
                                                                 placeText(pipe.from, map.screens) + " to " +
                                                                 placeText(pipe.to, map.screens));
    }
    PanelList objects{"On the map", PanelLineKind::plain, {}};
    for (const ObjectMark& object : marks.objects) {
        objects.lines.emplace_back(std::string(), object.kind + (object.item.empty() ? "" : " with " + object.item) +
                                                      " (" + placeText(object.start, map.screens) + ")");
    }
    PanelList notes{"Also", PanelLineKind::plain, {}};
    for (const std::string& note : marks.notes) notes.lines.emplace_back(std::string(), note);
    // Lists are moved into the panel in this fixed order. Empty ones are left out, so a world with
    // no pipes shows no Pipes heading.
    for (PanelList* list : {&legend, &levels, &pipes, &objects, &notes}) {
        if (!list->lines.empty()) panel.lists.push_back(std::move(*list));
    }
    return panel;
}

std::string buildSpoilerHtml(std::span<const WorldMap> maps, std::span<const MapMarks> marks,
                             const SpoilerHeader& header, std::string_view text) {
    std::ostringstream out;
    // The policy allows no requests at all except data: images, which the embedded map PNGs use,
    // and inline styles, which the style block uses. No script can run.
    out << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
        << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
        << "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; img-src data:; "
           "style-src 'unsafe-inline'\">"
        << "<title>" << escapeXml(header.title) << "</title><style>" << kStyle << "</style></head><body><main>";
    out << "<header class=\"header\"><h1>" << escapeXml(header.title) << "</h1>";
    for (const std::string& line : header.lines) out << "<p>" << escapeXml(line) << "</p>";
    out << "</header><nav aria-label=\"Worlds\"><ul>";
    // One link per drawn map plus a final link to the text, all targeting section ids on this
    // page.
    for (const WorldMap& map : maps)
        out << "<li><a href=\"#world-" << map.world << "\">World " << map.world << "</a></li>";
    out << "<li><a href=\"#spoiler-text\">Text</a></li></ul></nav>";
    // Maps beyond the end of marks use this empty set, so those worlds are drawn with no marks.
    const MapMarks none;
    for (std::size_t i = 0; i < maps.size(); ++i) worldSection(out, maps[i], i < marks.size() ? marks[i] : none);
    // The text spoiler is escaped, and pre keeps its line breaks, wrapping long lines only through
    // the style sheet.
    out << "<section id=\"spoiler-text\"><h2>Text</h2><pre>" << escapeXml(text) << "</pre></section>";
    out << "</main></body></html>\n";
    return out.str();
}

std::string renderSpoilerHtml(const RomImage& outputImage, const ImageIdentity& input,
                              std::span<const MapMarks> marksPerWorld, const SpoilerHeader& header,
                              std::string_view text) {
    const std::vector<WorldMap> maps = drawWorldMaps(outputImage, input);
    return buildSpoilerHtml(maps, marksPerWorld, header, text);
}

}  // namespace brimvale::maps
