// One world's map drawn from a prepared map-shaped image (the synthetic
// image with map graphics) into which the fuzzer's bytes go as the map's
// own data. An input is a world byte, a mode byte, then records: a part
// byte, a 16-bit offset (low byte first), a length byte and that many bytes,
// written from that offset on (wrapping) into one part: the world's layout
// (its screens and end byte), the tile quarter tables, the map patterns,
// the background palette sets, the worlds' palette set choice, or the
// layout pointers. Each record also places a mark, on the map or off it.
// Drawing must never crash, throw or read outside the image, and what it
// draws must agree with itself; with mode bit 0, the marks are also
// rendered as the spoiler's SVG (on the plain grid) with the side lists,
// and no name gets out of its text. Only what one run changed is put back, so a run costs a map, not
// an image.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "maps/map_facts.h"
#include "maps/map_svg.h"
#include "maps/spoiler_html.h"
#include "maps/world_map.h"
#include "support/synthetic_image.h"

namespace {

using namespace brimvale;
using namespace brimvale::maps;

struct Part {
    std::int64_t start;
    std::int64_t size;
};

const std::vector<std::uint8_t>& baseImage() {
    static const std::vector<std::uint8_t> base = [] {
        std::vector<std::uint8_t> image = test_support::buildSyntheticImage(1);
        test_support::drawMapGraphics(image);
        return image;
    }();
    return base;
}

// Where each world's layout lies in the prepared image.
std::int64_t layoutStart(int world) {
    const auto& base = baseImage();
    const auto at = static_cast<std::size_t>(kLayoutPointerTable + 2 * (world - 1));
    const int pointer = base[at] | (base[at + 1] << 8);
    return kLayoutBankStart + pointer - kLayoutWindow;
}

Part partFor(std::uint8_t kind, int world) {
    switch (kind % 6) {
        case 0: return {layoutStart(world), kScreensPerWorld[static_cast<std::size_t>(world - 1)] * kScreenTiles + 1};
        case 1: return {kTileQuarterTables, 4 * 256};
        case 2: return {kMapPatterns, 256 * kPatternBytes};
        case 3: return {kPaletteSets, kBackgroundSets * kPaletteSetBytes};
        case 4: return {kWorldColourSets, 9};
        default: return {kLayoutPointerTable, 18};
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    // The prepared image, changed by each run and put back after it.
    static RomImage image(baseImage());
    const auto input = std::span(data, size);
    const int world = 1 + input[0] % kWorldCount;
    const bool render = (input[1] & 1) != 0;

    // The parts this run writes, to be put back after it.
    std::vector<Part> written;
    MapMarks marks;
    for (std::size_t at = 2; at + 4 <= input.size();) {
        const Part part = partFor(input[at], world);
        const std::int64_t offset = input[at + 1] | (input[at + 2] << 8);
        const std::size_t length = input[at + 3];
        const MapSpot spot{static_cast<std::int8_t>(input[at + 1]) / 16, input[at + 2] % 16, input[at + 3] % 17};
        at += 4;
        for (std::size_t i = 0; i < length && at < input.size(); ++i, ++at) {
            image.setByte(part.start + (offset + static_cast<std::int64_t>(i)) % part.size, input[at]);
        }
        written.push_back(part);
        if (render) {
            marks.levels.push_back({spot, std::string(1, static_cast<char>(offset)), "<&>"});
            if (marks.levels.size() % 2 == 0) marks.pipes.push_back({spot, marks.levels.front().spot});
            if (marks.levels.size() % 3 == 0) marks.objects.push_back({spot, "</title><x>", "\"<x>", "<x"});
        }
    }

    const ImageIdentity known{0, "fuzzed", false};
    const WorldMap map = drawWorldMap(image, known, world);
    FUZZ_CHECK(map.world == world);
    FUZZ_CHECK(map.screens == kScreensPerWorld[static_cast<std::size_t>(world - 1)]);
    FUZZ_CHECK(map.drawn == map.whyPlain.empty());
    if (map.drawn) {
        FUZZ_CHECK(map.picture.width == map.screens * kScreenWidth && map.picture.height == kMapHeight);
        FUZZ_CHECK(map.picture.pixels.size() == static_cast<std::size_t>(map.picture.width) * kMapHeight);
        FUZZ_CHECK(map.picture.palette.size() == static_cast<std::size_t>(kPaletteSetBytes));
    }
    if (render) {
        // The marks on the map's plain grid: the drawn picture's PNG would
        // cost more than everything else here together (the PNG writer has
        // its own tests).
        WorldMap plain = map;
        plain.drawn = false;
        plain.picture = {};
        plain.whyPlain = "<fuzzed>";
        const std::string svg = renderWorldSvg(plain, marks);
        FUZZ_CHECK(svg.find("<&>") == std::string::npos && svg.find("<x") == std::string::npos);
        const WorldPanel panel = worldPanel(plain, marks, placeLevelLabels(marks, plain.screens));
        FUZZ_CHECK(panel.lists.size() <= 5 && panel.whyPlain == "Drawn as a plain grid: <fuzzed>.");
    }

    for (const Part& part : written) {
        image.writeBytes(
            part.start,
            std::span(baseImage()).subspan(static_cast<std::size_t>(part.start), static_cast<std::size_t>(part.size)));
    }
    return 0;
}
