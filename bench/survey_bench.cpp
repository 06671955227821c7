#include <benchmark/benchmark.h>

#include "generator/brimvale_generator.h"
#include "support/synthetic_image.h"
#include "survey/survey.h"

namespace brimvale {
namespace {

// A survey of 10,000 seeds with every option on, on the given number of
// threads (0: every core), as the command line's --survey runs it.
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
    ->UseRealTime();

}  // namespace
}  // namespace brimvale
