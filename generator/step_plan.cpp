/*
 * Turns a player's seed and options into the ordered list of steps to run, each with its seed, and
 * looks up step names and titles by indexing the step table with the step's number.
 */
#include "generator/step_plan.h"

#include "core/random_source.h"

namespace brimvale {

std::vector<PlannedStep> planSteps(std::int64_t playersSeed, const GameOptions& options) {
    RandomSource master(playersSeed);
    master.reseed(static_cast<std::int64_t>(master.draw()));
    master.discard(1);

    std::vector<PlannedStep> plan;
    // Table order fixes which master draw each step gets: turning a step off shifts the draws of
    // every later step, not only its own.
    for (const auto& rule : kStepTable) {
        const auto& turnedOnBy = kSwitchOfStep[static_cast<std::size_t>(rule.step)];
        if (turnedOnBy && !isOn(options, *turnedOnBy)) {
            continue;  // a step that does not run takes no draw
        }
        std::int64_t seed = 0;
        if (rule.source == SeedSource::masterDraw) {
            seed = static_cast<std::int64_t>(master.draw());
        } else if (rule.source == SeedSource::playersSeed) {
            seed = playersSeed;
        }
        plan.push_back({rule.step, seed});
    }
    return plan;
}

std::string_view stepName(Step step) { return kStepTable[static_cast<std::size_t>(step)].name; }
std::string_view stepTitle(Step step) { return kStepTable[static_cast<std::size_t>(step)].title; }

}  // namespace brimvale
