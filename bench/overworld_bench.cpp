#include <benchmark/benchmark.h>

#include <array>

#include "core/rom_image.h"
#include "steps/overworld/pipe_network.h"
#include "support/synthetic_image.h"

namespace brimvale {

using namespace brimvale::overworld;
namespace {

// The overworld pipe step on its own, one seed per run. The counters give the
// mean number of shuffle attempts per world over all runs; a world accepting
// a share s of all pairings should take about 1 / s attempts:
// World 4 1.5 (2 of 3), World 7 3.55 (28.2 % from end 2), World 8 2.10
// (4,944 of 10,395); Worlds 3 and 6 always take one.
void BM_OverworldPipes(benchmark::State& state) {
    const RomImage image(test_support::buildSyntheticImage(1));
    std::array<double, 8> attempts{};
    double draws = 0;
    std::int64_t seed = 0;
    for (auto _ : state) {
        RomImage shuffled = image;
        const PipeShuffleReport report = shuffleOverworldPipes(shuffled, seed++);
        for (std::size_t w = 0; w < attempts.size(); ++w) {
            attempts[w] += report.attempts[w];
        }
        draws += static_cast<double>(report.draws);
        benchmark::DoNotOptimize(shuffled);
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["world3_attempts"] = attempts[2] / runs;
    state.counters["world4_attempts"] = attempts[3] / runs;
    state.counters["world6_attempts"] = attempts[5] / runs;
    state.counters["world7_attempts"] = attempts[6] / runs;
    state.counters["world8_attempts"] = attempts[7] / runs;
    state.counters["draws"] = draws / runs;
}
BENCHMARK(BM_OverworldPipes)->Unit(benchmark::kMicrosecond)->Iterations(20000);

}  // namespace
}  // namespace brimvale
