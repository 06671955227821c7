#include <benchmark/benchmark.h>

#include "generator/brimvale_generator.h"
#include "steps/enemies/stage_enemies.h"
#include "steps/items/item_blocks.h"
#include "support/synthetic_image.h"

namespace brimvale {
namespace {

// The two steps that walk lists: every object list of the stage header
// table, and every enemy list of the list table. Each run walks the image
// the previous run left; the lists keep their shapes, so every run walks the
// same lengths.
void BM_RandomizeItemBlocks(benchmark::State& state) {
    BrimvaleGenerator generator;
    generator.setImage(test_support::buildSyntheticImage(1));
    std::int64_t seed = 1;
    for (auto _ : state) {
        items::randomizeItemBlocks(generator.rom(), seed++);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RandomizeItemBlocks)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RandomizeEnemies(benchmark::State& state) {
    BrimvaleGenerator generator;
    generator.setImage(test_support::buildSyntheticImage(1));
    std::int64_t seed = 1;
    for (auto _ : state) {
        enemies::randomizeEnemies(generator.rom(), seed++);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RandomizeEnemies)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace brimvale
