// Writes the HTML spoiler of a synthetic image that carries map graphics, with
// sample marks on every world (its level spots as the world tables give them,
// a few pipe pairs and map objects, side notes), for the browser check and the
// README's picture:
//
//   brimvale-write-map-spoiler OUTPUT.html
//
// World 4's colour set is spoiled, so that the file also shows a plain grid
// with its reason.
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "core/world_tables.h"
#include "maps/spoiler_html.h"
#include "support/synthetic_image.h"

namespace {

using namespace brimvale;
using namespace brimvale::maps;

std::vector<MapMarks> sampleMarks(const RomImage& image) {
    std::vector<MapMarks> marks(8);
    for (int world = 1; world <= 8; ++world) {
        MapMarks& m = marks[static_cast<std::size_t>(world - 1)];
        const WorldTable table = worldTable(image, world);
        for (int i = 0; i < table.count; ++i) {
            const MapSpot spot{image.highNibble(table.screenColumnAt(i)), image.highNibble(table.rowTilesetAt(i)),
                               image.lowNibble(table.screenColumnAt(i))};
            const int from = 1 + (world * 3 + i) % 8;
            m.levels.push_back({spot, std::to_string(world) + "-" + std::to_string(i + 1),
                                "was World " + std::to_string(from) + ", entry " + std::to_string(i + 1)});
        }
        m.pipes = {{{0, 3, 2}, {0, 9, 13}}, {{0, 6, 1}, {0, 4, 14}}};
        m.objects = {{{0, 8, 10}, "Hammer Bro", "Star", "H"}, {{0, 5, 6}, "HELP bubble", "", "!"}};
        m.notes = {"Bonus area: the spade panel game", "Airship: World " + std::to_string(9 - world) + "'s",
                   "Koopa Kid: 3 stomps, earthquake on"};
    }
    return marks;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: brimvale-write-map-spoiler OUTPUT.html\n";
        return 2;
    }
    std::vector<std::uint8_t> bytes = test_support::buildSyntheticImage(1);
    test_support::drawMapGraphics(bytes);
    bytes[0x1842D + 3] = 0x20;  // World 4: a colour set that is no map set
    const RomImage image(std::move(bytes));
    const SpoilerHeader header{"Brimvale Randomizer spoiler (synthetic image)",
                               {"Hash: made-up symbols", "Seed 42, flags JYHGV"}};
    const std::string html = renderSpoilerHtml(image, ImageIdentity{0, "synthetic image", false}, sampleMarks(image),
                                               header, "The text spoiler comes here.\n");
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << html;
    out.close();
    if (!out) {
        std::cerr << "could not write " << argv[1] << "\n";
        return 1;
    }
    std::cout << argv[1] << "\n";
    return 0;
}
