/*
 * Builds, at compile time, one runner per registry row and one debug-log flag per row, both
 * indexed by step number, so running a step or asking about its log is a single array lookup.
 */
#include "generator/step_registry.h"

namespace brimvale {

namespace {

template <std::size_t I>
StepDecisions runRow(StepRun& run) {
    return StepDecisions(std::in_place_index<I>, std::get<I>(kStepRegistry).run(run));
}

using Runner = StepDecisions (*)(StepRun&);

constexpr auto kRunners = []<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<Runner, sizeof...(I)>{&runRow<I>...};
}(std::make_index_sequence<kRegisteredSteps>{});

constexpr auto kWritesDebugLog = []<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<bool, sizeof...(I)>{std::get<I>(kStepRegistry).writesDebugLog...};
}(std::make_index_sequence<kRegisteredSteps>{});

}  // namespace

levels::LevelSets levelSetsFor(const GameOptions& o) {
    return {o.shuffleStages, o.shuffleForts, o.shuffleCastles, o.shuffleToadItems,
            o.lostLevels,    o.pipeSwap,     o.shuffleShips};
}

StepDecisions runRegisteredStep(Step step, StepRun& run) { return kRunners[static_cast<std::size_t>(step)](run); }

bool stepWritesDebugLog(Step step) { return kWritesDebugLog[static_cast<std::size_t>(step)]; }

}  // namespace brimvale
