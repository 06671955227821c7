#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/brimvale_generator.h"
#include "support/synthetic_image.h"
#include "support/temp_folder.h"

namespace brimvale {
namespace {

// A whole generation in memory, every option on.
void BM_GenerateInMemory(benchmark::State& state) {
    const auto image = test_support::buildSyntheticImage(1);
    const GameOptions options = allOptionsOn();
    std::int64_t seed = 1;
    for (auto _ : state) {
        BrimvaleGenerator generator;
        auto output = generator.randomizeImage(image, seed++, "JYHHB", options);
        benchmark::DoNotOptimize(output);
        if (!output) {
            state.SkipWithError(generator.lastError().c_str());
            break;
        }
    }
}
BENCHMARK(BM_GenerateInMemory)->Unit(benchmark::kMicrosecond);

// The same with the input read from and the output written to files.
void BM_GenerateWithFiles(benchmark::State& state) {
    test_support::TempFolder folder;
    const auto input = folder.write("game.nes", test_support::buildSyntheticImage(1));
    const GameOptions options = allOptionsOn();
    for (auto _ : state) {
        BrimvaleGenerator generator;
        const std::string output = generator.generateGame(input.string(), 42, "JYHHB", options);
        if (output.empty()) {
            state.SkipWithError(generator.lastError().c_str());
            break;
        }
        benchmark::DoNotOptimize(output);
    }
}
BENCHMARK(BM_GenerateWithFiles)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brimvale

BENCHMARK_MAIN();
