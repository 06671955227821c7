#include <benchmark/benchmark.h>

#include <vector>

#include "maps/spoiler_html.h"
#include "maps/world_map.h"
#include "support/synthetic_image.h"

namespace brimvale {
namespace {

using namespace brimvale::maps;

const ImageIdentity kKnown{0, "synthetic", false};

RomImage mapImage() {
    std::vector<std::uint8_t> image = test_support::buildSyntheticImage(1);
    test_support::drawMapGraphics(image);
    return RomImage(std::move(image));
}

// Worlds 1 to 8 decoded from the image, every screen of each: the drawing
// itself, which should stay at 20 ms or less.
void BM_DrawAllWorldMaps(benchmark::State& state) {
    const RomImage image = mapImage();
    for (auto _ : state) {
        auto maps = drawWorldMaps(image, kKnown);
        benchmark::DoNotOptimize(maps);
    }
}
BENCHMARK(BM_DrawAllWorldMaps)->Unit(benchmark::kMillisecond);

// The whole HTML spoiler: the drawing, the eight PNGs in base64, the SVG
// marks and the page around them.
void BM_SpoilerHtml(benchmark::State& state) {
    const RomImage image = mapImage();
    std::vector<MapMarks> marks(8);
    for (MapMarks& world : marks) {
        for (int i = 0; i < 40; ++i) world.levels.push_back({{0, 2 + i % 9, i % 16}, "1-1", "World 1, entry 1"});
        world.pipes = {{{0, 3, 3}, {0, 9, 12}}, {{0, 4, 4}, {0, 8, 8}}};
        world.objects = {{{0, 5, 5}, "Hammer Bro", "Star", "H"}};
    }
    for (auto _ : state) {
        auto html = renderSpoilerHtml(image, kKnown, marks, {"Spoiler", {"Seed 1"}}, "text");
        benchmark::DoNotOptimize(html);
    }
}
BENCHMARK(BM_SpoilerHtml)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brimvale
