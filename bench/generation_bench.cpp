#include <benchmark/benchmark.h>

#include <filesystem>

#include "generator/brimvale_generator.h"
#include "spoiler/spoiler_log.h"
#include "support/synthetic_image.h"
#include "support/temp_folder.h"
#include "support/in_memory.h"
#include "workflow/generate_workflow.h"

namespace brimvale {
namespace {

// A whole generation in memory, every option on, from the image as the
// caller holds it; then what a front end does with the output (afterwards
// receives the generator, the input, the output and the seed used).
template <class Image, class Afterwards>
void generateInMemory(benchmark::State& state, const Image& image, Afterwards afterwards) {
    const GameOptions options = allOptionsOn();
    std::int64_t seed = 1;
    for (auto _ : state) {
        BrimvaleGenerator generator;
        auto output = test_support::randomize(generator, image, seed, "JYHHB", options);
        benchmark::DoNotOptimize(output);
        if (!output) {
            state.SkipWithError(generator.lastError().c_str());
            break;
        }
        afterwards(generator, image, *output, seed++);
    }
}
constexpr auto kNothingAfterwards = [](const BrimvaleGenerator&, const auto&, const std::vector<std::uint8_t>&,
                                       std::int64_t) {};

// From an image read once and prepared as the front ends prepare it
// (identified and checked once for all its games).
void BM_GenerateInMemory(benchmark::State& state) {
    generateInMemory(state, BrimvaleGenerator().prepareInput(test_support::buildSyntheticImage(1)),
                     kNothingAfterwards);
}
BENCHMARK(BM_GenerateInMemory)->Unit(benchmark::kMicrosecond);

// The same from the bytes alone, identifying the image (its CRC-32) and
// checking it every time, as a front end that does not keep a prepared
// input does.
void BM_GenerateInMemoryFromBytes(benchmark::State& state) {
    generateInMemory(state, test_support::buildSyntheticImage(1), kNothingAfterwards);
}
BENCHMARK(BM_GenerateInMemoryFromBytes)->Unit(benchmark::kMicrosecond);

// What the page does for one generation: the image in memory, the hash
// symbols and the patch from the image to the output (the page's figure
// beside this one shows what the browser adds).
void BM_GenerateHashAndPatch(benchmark::State& state) {
    generateInMemory(state, test_support::buildSyntheticImage(1),
                     [](const BrimvaleGenerator& generator, const std::vector<std::uint8_t>& image,
                        const std::vector<std::uint8_t>& output, std::int64_t seed) {
                         benchmark::DoNotOptimize(patches::hashSymbolNames(seed, "JYHHB"));
                         auto patch = makeGenerationPatch(image, output, generator.inputIdentity(), seed, "JYHHB",
                                                          allOptionsOn());
                         benchmark::DoNotOptimize(patch);
                     });
}
BENCHMARK(BM_GenerateHashAndPatch)->Unit(benchmark::kMicrosecond);

// The same rendering the spoiler's text and JSON from the generation's
// record: against BM_GenerateInMemoryFromBytes, what a front end pays for
// the spoiler. (Every generation gathers its record as the steps run; the
// difference is the rendering.)
void BM_GenerateWithSpoiler(benchmark::State& state) {
    generateInMemory(
        state, test_support::buildSyntheticImage(1),
        [](const BrimvaleGenerator& generator, const auto&, const std::vector<std::uint8_t>&, std::int64_t) {
            std::string text = spoilerText(generator.record());
            std::string json = spoilerJson(generator.record());
            benchmark::DoNotOptimize(text);
            benchmark::DoNotOptimize(json);
        });
}
BENCHMARK(BM_GenerateWithSpoiler)->Unit(benchmark::kMicrosecond);

// The spoiler's two renderings of one record on their own.
GenerationRecord recordOfOneGeneration() {
    BrimvaleGenerator generator;
    GenerationRecord record;
    generator.setRecord(&record);
    test_support::randomize(generator, test_support::buildSyntheticImage(1), 42, "JYHHB", allOptionsOn());
    return record;
}
void BM_SpoilerText(benchmark::State& state) {
    const GenerationRecord record = recordOfOneGeneration();
    for (auto _ : state) {
        benchmark::DoNotOptimize(spoilerText(record));
    }
}
BENCHMARK(BM_SpoilerText)->Unit(benchmark::kMicrosecond);
void BM_SpoilerJson(benchmark::State& state) {
    const GenerationRecord record = recordOfOneGeneration();
    for (auto _ : state) {
        benchmark::DoNotOptimize(spoilerJson(record));
    }
}
BENCHMARK(BM_SpoilerJson)->Unit(benchmark::kMicrosecond);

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

// A --count batch: the image read once, then game after game written with
// its patch, one buffer reused; reported in games per second.
void BM_GenerateBatch(benchmark::State& state) {
    test_support::TempFolder folder;
    const auto input = folder.write("game.nes", test_support::buildSyntheticImage(1));
    BrimvaleGenerator generator;
    const PreparedImage image = generator.prepareInput(test_support::readFile(input));
    const GameOptions options = allOptionsOn();
    std::vector<std::uint8_t> buffer;
    std::int64_t seed = 1;
    const std::string path = input.string();
    const std::string flags = "JYHHB";
    const auto listed = [](const std::string&) { return true; };
    for (auto _ : state) {
        // Ten seeds then round again, so the folder stays small.
        const workflow::WrittenGame game =
            workflow::writeGame(generator, {path, image, seed++ % 10, flags, options, false, true}, buffer, listed);
        if (game.failure) {
            state.SkipWithError(game.failure->reason.c_str());
            break;
        }
        benchmark::DoNotOptimize(game.image);
    }
    state.counters["games_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GenerateBatch)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brimvale

BENCHMARK_MAIN();
