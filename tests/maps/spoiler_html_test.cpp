/*
 * Checks the SVG drawing of a single world map and the HTML spoiler page built around it.
 * renderWorldSvg turns a WorldMap and its MapMarks into SVG, placing each mark at a pixel position
 * computed from its screen, row and column. mapLegend lists one entry for each kind of mark that
 * is actually drawn. buildSpoilerHtml and renderSpoilerHtml put the maps, legends, header and
 * spoiler text into one self-contained page. Mark placement is checked on a map drawn from a
 * synthetic image and, where both are built, on the plain-grid fallback. The output is read
 * through substring counts and regex captures, not parsed.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "maps/map_svg.h"
#include "maps/spoiler_html.h"
#include "support/synthetic_image.h"

namespace brimvale::maps {
namespace {

using Bytes = std::vector<std::uint8_t>;

// An identity the map code treats as known; a default ImageIdentity is never drawn, so every map
// built here would otherwise fall back to a plain grid.
const ImageIdentity kKnown{0x12345678, "synthetic", false};

// The synthetic image only holds map pictures once drawMapGraphics has written them; without that
// call the world is not drawn.
WorldMap drawnWorld(int world) {
    Bytes image = test_support::buildSyntheticImage(1);
    test_support::drawMapGraphics(image);
    return drawWorldMap(RomImage(image), kKnown, world);
}

// An empty image cannot be drawn, so this gives the plain-grid fallback for the same world.
WorldMap plainWorld(int world) { return drawWorldMap(RomImage(Bytes{}), kKnown, world); }

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    // Each search restarts one byte after the last hit, so overlapping occurrences are counted:
    // "aa" in "aaa" counts 2.
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Every match of one capture group.
std::vector<std::string> captures(const std::string& text, const std::string& pattern) {
    std::vector<std::string> out;
    const std::regex re(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it) {
        // Keeps capture group 1 of each match, in the order the matches appear in the text.
        out.push_back((*it)[1]);
    }
    return out;
}

// Marks are given as {screen, row, column}; the same expectations must hold whether or not the map
// picture was drawn.
TEST(MapSvg, MarksSpotsPipesAndObjectsWhereTheFormulaPutsThem) {
    MapMarks marks;
    marks.levels = {{{1, 5, 3}, "3-7", "World 2, entry 7"}, {{0, 2, 0}, "5-Fortress 2", ""}};
    marks.pipes = {{{0, 4, 2}, {1, 10, 15}}, {{1, 3, 1}, {0, 9, 14}}};
    marks.objects = {{{1, 8, 10}, "Hammer Bro", "Star", ""}, {{0, 5, 6}, "HELP bubble", "", "!"}};
    for (const WorldMap& map : {drawnWorld(2), plainWorld(2)}) {
        SCOPED_TRACE(map.drawn ? "drawn" : "plain grid");
        // For level {1, 5, 3}, 256·1 + 16·3 = 304 and 16·(5 − 2) = 48, so its square begins at
        // 305, 49; level {0, 2, 0} sits at the top-left corner and begins at 1, 1.
        const std::string svg = renderWorldSvg(map, marks);
        // Each spot's square starts one pixel inside (256 s + 16 c, 16 (r - 2)).
        EXPECT_EQ(captures(svg, R"re(<g class="spot"><title>[^<]*</title><rect x="(\d+" y="\d+))re"),
                  (std::vector<std::string>{"305\" y=\"49", "1\" y=\"1"}));
        // Hover texts name the place as the map's numbers give it.
        EXPECT_NE(svg.find("<title>3-7: World 2, entry 7 (screen 2, row 5, column 3)</title>"), std::string::npos);
        // A level with an empty description still gets its name drawn as a label.
        EXPECT_NE(svg.find(">5-Fortress 2</text>"), std::string::npos);
        // Each pipe joins the centres of its own two ends, in its own colour.
        EXPECT_EQ(captures(svg, R"re(<line (x1="[^"]*" y1="[^"]*" x2="[^"]*" y2="[^"]*"))re"),
                  (std::vector<std::string>{"x1=\"40\" y1=\"40\" x2=\"504\" y2=\"136\"",
                                            "x1=\"280\" y1=\"24\" x2=\"232\" y2=\"120\""}));
        // Pipe ends are spot origins plus 8: (0, 4, 2) gives 40, 40 and (1, 10, 15) gives 256 +
        // 240 + 8 = 504 and 16·8 + 8 = 136. The colours must differ so that the two pairs can be
        // told apart.
        const auto colours = captures(svg, R"re(<g class="pipe" stroke="([^"]+)")re");
        ASSERT_EQ(colours.size(), 2u);
        EXPECT_NE(colours[0], colours[1]);
        // Hover text gives the screen one-based (index 1 reads "screen 2") but row and column as
        // stored; the centre is 256 + 160 + 8 = 424, 16·6 + 8 = 104.
        EXPECT_NE(svg.find("<title>Hammer Bro with Star (screen 2, row 8, column 10)</title><circle cx=\"424\" "
                           "cy=\"104\" r=\"5\""),
                  std::string::npos);
        // The Hammer Bro's last field is empty, yet an H label is still drawn for it.
        EXPECT_NE(svg.find(">H</text>"), std::string::npos);
        EXPECT_NE(svg.find("<title>HELP bubble (screen 1, row 5, column 6)</title><circle cx=\"104\" cy=\"56\""),
                  std::string::npos);
        EXPECT_NE(svg.find(">!</text>"), std::string::npos);
        // Only a drawn map embeds its picture as one image element; the plain grid has none.
        EXPECT_EQ(count(svg, "<image "), map.drawn ? 1u : 0u);
        // Rows 2 to 10, columns 0 to 15 under each screen, and the screens' numbers.
        EXPECT_EQ(count(svg, ">Screen "), 2u);
        // Row labels are drawn once and column labels under each of World 2's two screens, so "10"
        // (both a row and a column) appears 1 + 2 times and "15" (only a column) twice.
        EXPECT_EQ(count(svg, ">10</text>"), 1u + 2u);
        EXPECT_EQ(count(svg, ">15</text>"), 2u);

        // The legend explains each kind of mark drawn, each badge once.
        std::vector<std::string> legend;
        for (const LegendEntry& entry : mapLegend(map, marks)) {
            // Each legend symbol must itself be an inline svg element.
            EXPECT_EQ(entry.symbol.rfind("<svg ", 0), 0u) << entry.text;
            legend.push_back(entry.text);
        }
        // Five entries, in this order: level spot, pipe pair, one per object badge, and the
        // explanation of how a place is written.
        ASSERT_EQ(legend.size(), 5u);
        EXPECT_EQ(legend[0].rfind("Level spot, with the name of the level it holds now", 0), 0u);
        EXPECT_EQ(legend[1].rfind("Pipe pair: ", 0), 0u);
        EXPECT_EQ(legend[2].rfind("Hammer Bro: map object where it starts", 0), 0u);
        EXPECT_EQ(legend[3].rfind("HELP bubble: map object where it starts", 0), 0u);
        EXPECT_NE(legend[4].find("a place reads \"screen 1, row 8, column 3\""), std::string::npos);
    }
}

// The way through: one line through the centres of the spots walked (those
// on the map), each level to win numbered in its order, and its legend.
TEST(MapSvg, DrawsTheWayThroughWithItsLegend) {
    // The route lists every spot walked, then the spots of the levels to win, then the summary
    // shown in its title and legend.
    MapMarks marks;
    marks.route = RouteMark{{{0, 4, 2}, {0, 4, 4}, {0, 6, 4}, {5, 6, 0}, {1, 6, 0}},
                            {{0, 4, 4}, {1, 6, 0}},
                            "2 levels, then the castle: 2-1, 2-2"};
    // The drawn World 2 has two screens, so spot (5, 6, 0) lies off the map.
    const std::string svg = renderWorldSvg(drawnWorld(2), marks);
    // Centres 40,40 then 72,40 then 72,72; the off-map spot is dropped, so the line goes straight
    // on to (1, 6, 0) at 256 + 8 = 264, 72.
    EXPECT_EQ(captures(svg, R"re(<g class="route"><title>[^<]*</title><path d="([^"]*)")re"),
              (std::vector<std::string>{"M40 40L72 40L72 72L264 72"}));
    EXPECT_NE(svg.find("<title>Way through: 2 levels, then the castle: 2-1, 2-2</title>"), std::string::npos);
    // One numbered stop per level to win: (0, 4, 4) is 1 and (1, 6, 0) is 2.
    EXPECT_EQ(count(svg, "class=\"route-stop\""), 2u);
    EXPECT_NE(svg.find("<title>Way through, level 2 (screen 2, row 6, column 0)</title>"), std::string::npos);
    std::string legend;
    for (const LegendEntry& entry : mapLegend(drawnWorld(2), marks)) legend += entry.text + "\n";
    EXPECT_NE(legend.find("Way through: the line runs through every spot Mario stands on from the Start to the "
                          "castle, and the numbers give the order of the fewest levels to win on the way (2 levels, "
                          "then the castle: 2-1, 2-2).\n"),
              std::string::npos)
        << legend;
    // No way found: nothing drawn, nothing in the legend.
    marks.route.reset();
    // With no route, not even the class name "route" may appear in the SVG.
    EXPECT_EQ(renderWorldSvg(drawnWorld(2), marks).find("route"), std::string::npos);
    for (const LegendEntry& entry : mapLegend(drawnWorld(2), marks)) EXPECT_EQ(entry.text.find("Way through"), std::string::npos);
}

TEST(MapSvg, LeavesMarksOffTheMapToTheTextAndEscapesNames) {
    MapMarks marks;
    // World 1 has one screen and rows 2 to 10, so screen 2, row 1, row 11, column 16 and screen −1
    // are all off the map; only (0, 6, 6) is drawn.
    marks.levels = {{{2, 5, 3}, "off screen", ""}, {{0, 1, 3}, "above", ""}, {{0, 11, 3}, "below", ""},
                    {{0, 5, 16}, "right", ""},     {{-1, 5, 0}, "left", ""}, {{0, 6, 6}, "<b>&\"'", "x<y"}};
    // A pipe is left out when either of its ends is off the map.
    marks.pipes = {{{0, 4, 2}, {5, 1, 0}}};
    // The second object's name starts with a two-byte UTF-8 character.
    marks.objects = {{{5, 1, 0}, "HELP bubble", "", ""}, {{0, 3, 3}, "\xc3\xa9t\xc3\xa9", "", ""}};
    const std::string svg = renderWorldSvg(drawnWorld(1), marks);
    EXPECT_EQ(count(svg, "class=\"level\""), 1u);
    EXPECT_EQ(count(svg, "class=\"pipe\""), 0u);
    EXPECT_EQ(count(svg, "class=\"object\""), 1u);
    // Name and description are each escaped, then joined with ": ".
    EXPECT_NE(svg.find("&lt;b&gt;&amp;&quot;&#39;: x&lt;y"), std::string::npos);
    EXPECT_EQ(svg.find("<b>"), std::string::npos);
    EXPECT_NE(svg.find(">?</text>"), std::string::npos);  // never half a character
    // The legend tells only of what the map shows: no pipe, one badge.
    std::string legend;
    for (const LegendEntry& entry : mapLegend(drawnWorld(1), marks)) legend += entry.text + "\n";
    EXPECT_EQ(legend.find("Pipe pair"), std::string::npos);
    EXPECT_EQ(legend.find("HELP bubble"), std::string::npos);
    // The one object still on the map gives exactly one badge line.
    EXPECT_EQ(count(legend, "map object where it starts"), 1u);

    const std::vector<WorldMap> maps{drawnWorld(1)};
    const std::vector<MapMarks> all{marks};
    // The page's text lists every mark, including those the map could not show.
    const std::string html = buildSpoilerHtml(maps, all, {"Spoiler", {}}, "");
    // Screen index 2 is written as screen 3, and "(off the map)" is added to the place.
    EXPECT_NE(html.find("<b>off screen</b> (screen 3, row 5, column 3 (off the map))"), std::string::npos);
    EXPECT_NE(html.find("HELP bubble (screen 6, row 1, column 0 (off the map))"), std::string::npos);
    EXPECT_NE(html.find("Pipe 1: screen 1, row 4, column 2 to screen 6, row 1, column 0 (off the map)"),
              std::string::npos);
}

TEST(SpoilerHtml, OneFileWithEveryWorldTheHeaderAndTheTextAndNothingFromOutside) {
    Bytes image = test_support::buildSyntheticImage(1);
    test_support::drawMapGraphics(image);
    // Spoils one byte so that only World 4 falls back to a plain grid.
    image[static_cast<std::size_t>(0x1842D + 3)] = 0x20;  // World 4's colour set is not a map set
    // One MapMarks per world, with index 0 for World 1; marks[6] therefore belongs to World 7.
    std::vector<MapMarks> marks(8);
    marks[0].notes = {"Bonus area: the spade panel game"};
    marks[6].levels = {{{1, 9, 12}, "Lost 4", "a lost level"}};
    const SpoilerHeader header{"Brimvale Randomizer spoiler", {"Hash: Mushroom, Star", "Seed 42, flags <JYHGV>"}};
    const std::string html = renderSpoilerHtml(RomImage(image), kKnown, marks, header, "entry 12: World 5 & more\n");

    EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_EQ(count(html, "class=\"map\""), 8u);
    // Eight map sections but only seven images, because World 4 is drawn as a grid.
    EXPECT_EQ(count(html, "<image "), 7u);
    for (int world = 1; world <= 8; ++world) {
        const std::string id = "world-" + std::to_string(world);
        EXPECT_NE(html.find("<a href=\"#" + id + "\">"), std::string::npos) << id;
        EXPECT_NE(html.find("<section id=\"" + id + "\""), std::string::npos) << id;
    }
    EXPECT_NE(html.find("Drawn as a plain grid: the World 4 map palette set is not one of the 8 map sets."),
              std::string::npos);
    // Header lines are escaped just like names.
    EXPECT_NE(html.find("<p>Seed 42, flags &lt;JYHGV&gt;</p>"), std::string::npos);
    // The free spoiler text goes into a pre block, escaped but with its newline kept.
    EXPECT_NE(html.find("<pre>entry 12: World 5 &amp; more\n</pre>"), std::string::npos);
    EXPECT_NE(html.find("<li>Bonus area: the spade panel game</li>"), std::string::npos);
    EXPECT_NE(html.find("<b>Lost 4</b>: a lost level"), std::string::npos);

    // Nothing to fetch and nothing to run: the only address is the SVG namespace.
    EXPECT_EQ(count(html, "http"), count(html, "http://www.w3.org/2000/svg") + count(html, "http-equiv"));
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(html.find(" src="), std::string::npos);
    // The Content-Security-Policy forbids every source except data: images.
    EXPECT_NE(html.find("default-src 'none'; img-src data:"), std::string::npos);
    // Every map frame takes the keyboard focus, so that a wide map scrolls without a mouse.
    EXPECT_EQ(count(html, "class=\"frame\" tabindex=\"0\""), 8u);
    // Each map has its legend, drawn in the page like the map.
    EXPECT_EQ(count(html, "<div class=\"legend\"><h3>Legend</h3><ul><li><svg "), 8u);
}

}  // namespace
}  // namespace brimvale::maps
