#include <benchmark/benchmark.h>

#include <algorithm>

#include "generator/brimvale_generator.h"
#include "steps/levels/autoscroll_patches.h"
#include "steps/levels/level_shuffle.h"
#include "support/synthetic_image.h"

namespace brimvale {

using namespace brimvale::levels;
namespace {

// The level shuffle with every set, the lost levels, the pipe rule and the
// World 8 ships, on an image the airship patch has run on, as a generation
// with every option on runs it. Reports the most restarts any one shuffle
// needed.
void BM_LevelShuffle(benchmark::State& state) {
    BrimvaleGenerator generator;
    generator.setImage(test_support::buildSyntheticImage(static_cast<std::uint32_t>(state.range(0))));
    levels::removeShipAutoscrollers(generator.rom());
    const auto patched = generator.rom().data();
    std::int64_t seed = 1;
    int mostRestarts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        generator.setImage(patched);
        state.ResumeTiming();
        auto shuffleState = generator.levelShuffleState();
        mostRestarts = std::max(
            mostRestarts, restarts(shuffleLevels(generator.rom(), seed++, levels::kEveryLevelSet, shuffleState)));
        benchmark::DoNotOptimize(generator.rom().data().data());
    }
    state.counters["most_restarts"] = mostRestarts;
}
BENCHMARK(BM_LevelShuffle)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brimvale
