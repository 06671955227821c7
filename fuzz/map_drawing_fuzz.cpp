// The world maps and the HTML spoiler drawn from a map-shaped image that the
// fuzzer patches. An input is a mode byte, then 3-byte patches: a 16-bit
// offset (low byte first) and a value. Mode bit 0 set: the patches land on a
// copy of the synthetic image with map graphics, inside the map's part of it
// (the layout bank, the patterns, the palettes); clear: the rest of the input
// is the whole image. The patch bytes also place a few marks, on the map or
// off it. Drawing (and reading a generation's marks from the image's own
// tables) must never crash, throw or read outside the image, and
// what it draws must agree with itself; no name gets out of its text.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz_check.h"
#include "maps/map_facts.h"
#include "maps/record_marks.h"
#include "maps/spoiler_html.h"
#include "support/synthetic_image.h"

namespace {

using namespace brimvale;
using namespace brimvale::maps;

// Where a patch may land: the layout bank, the map patterns, the palette sets.
constexpr std::int64_t kRegions[][2] = {
    {kLayoutBankStart, kLayoutBankSize}, {kMapPatterns, 256 * kPatternBytes}, {kPaletteSets, 12 * kPaletteSetBytes}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<std::uint8_t> base = [] {
        std::vector<std::uint8_t> image = test_support::buildSyntheticImage(1);
        test_support::drawMapGraphics(image);
        return image;
    }();
    if (size == 0) return 0;
    const auto input = std::span(data, size);
    const bool patched = (input[0] & 1) != 0;
    std::vector<std::uint8_t> bytes = patched ? base : std::vector<std::uint8_t>(input.begin() + 1, input.end());
    std::vector<MapMarks> marks(8);
    for (std::size_t at = 1; at + 3 <= input.size(); at += 3) {
        const int offset = input[at] | (input[at + 1] << 8);
        const std::uint8_t value = input[at + 2];
        if (patched) {
            const auto& region = kRegions[value % 3];
            bytes[static_cast<std::size_t>(region[0] + offset % region[1])] = value;
        }
        MapMarks& m = marks[static_cast<std::size_t>(offset % 8)];
        const MapSpot spot{static_cast<std::int8_t>(input[at]) / 16, value / 16, value % 17};
        m.levels.push_back({spot, std::string(1, static_cast<char>(value)), "<&>"});
        if (m.levels.size() % 2 == 0) m.pipes.push_back({spot, m.levels.front().spot});
        if (m.levels.size() % 3 == 0)
            m.objects.push_back(
                {spot, std::string(1, static_cast<char>(offset)), "", std::string(2, static_cast<char>(value))});
    }

    const RomImage image(bytes);
    const ImageIdentity known{0, "fuzzed", false};
    const auto maps = drawWorldMaps(image, known);
    FUZZ_CHECK(maps.size() == 8);
    for (const WorldMap& map : maps) {
        FUZZ_CHECK(map.screens == kScreensPerWorld[static_cast<std::size_t>(map.world - 1)]);
        FUZZ_CHECK(map.drawn == map.whyPlain.empty());
        if (map.drawn) {
            FUZZ_CHECK(map.picture.width == map.screens * kScreenWidth && map.picture.height == kMapHeight);
            FUZZ_CHECK(map.picture.pixels.size() == static_cast<std::size_t>(map.picture.width) * kMapHeight);
        }
    }
    const std::string html = buildSpoilerHtml(maps, marks, {"<title>", {"&"}}, "</pre><script>");
    FUZZ_CHECK(html.find("<script") == std::string::npos);
    // A generation's marks read from the same image's tables: eight worlds,
    // whatever the tables hold.
    FUZZ_CHECK(marksFromRecord(GenerationRecord{}, image).size() == 8);
    return 0;
}
