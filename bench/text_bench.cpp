#include <benchmark/benchmark.h>

#include "core/rom_image.h"
#include "steps/looks/stage_music.h"
#include "steps/text/letters.h"
#include "support/synthetic_image.h"

namespace brimvale {
namespace {

// One letters step: seven letters, the king routine and seven speeches.
void BM_LettersAndSpeeches(benchmark::State& state) {
    RomImage rom(test_support::buildSyntheticImage(1));
    const TextPools pools = gameTextPools();
    std::int64_t seed = 1;
    for (auto _ : state) {
        auto attempts = writeLettersAndSpeeches(rom, seed++, pools);
        benchmark::DoNotOptimize(attempts);
    }
}
BENCHMARK(BM_LettersAndSpeeches)->Unit(benchmark::kMicrosecond);

// One music step over the 283 header entries.
void BM_StageMusic(benchmark::State& state) {
    RomImage rom(test_support::buildSyntheticImage(1));
    std::int64_t seed = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(looks::writeStageMusic(rom, seed++));
    }
}
BENCHMARK(BM_StageMusic)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brimvale
