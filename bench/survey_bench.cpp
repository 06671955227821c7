#include <benchmark/benchmark.h>

#include "generator/brimvale_generator.h"
#include "support/synthetic_image.h"
#include "survey/survey.h"

namespace brimvale {
namespace {

// A survey of 10,000 seeds with every option on, on the given number of
// threads (0: every core), as the command line's --survey runs it.
// Real time is what the player waits; the processor time is that of every
// thread, which on a loaded machine tells the cost better.
void BM_Survey10000Seeds(benchmark::State& state) {
    const PreparedImage input = BrimvaleGenerator().prepareInput(test_support::buildSyntheticImage(1));
    const GameOptions options = allOptionsOn();
    for (auto _ : state) {
        auto counts = survey::runSurvey(input, "JYHHB", options, 1, 10000, static_cast<int>(state.range(0)), {});
        benchmark::DoNotOptimize(counts);
        if (!counts) state.SkipWithError("the survey stopped");
    }
}
BENCHMARK(BM_Survey10000Seeds)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The same on one thread, on the synthetic image whose worlds start on
// their castles' rows: the route search finds ways through (and the survey
// adds them up) instead of giving up at once on maps it cannot walk.
void BM_Survey10000SeedsWithWays(benchmark::State& state) {
    const PreparedImage input =
        BrimvaleGenerator().prepareInput(test_support::buildWalkableSyntheticImage(1));
    const GameOptions options = allOptionsOn();
    for (auto _ : state) {
        auto counts = survey::runSurvey(input, "JYHHB", options, 1, 10000, 1, {});
        benchmark::DoNotOptimize(counts);
        if (!counts) state.SkipWithError("the survey stopped");
    }
}
BENCHMARK(BM_Survey10000SeedsWithWays)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
}  // namespace brimvale
