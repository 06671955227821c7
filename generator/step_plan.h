#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/game_options.h"
#include "core/step_id.h"
#include "generator/step_registry.h"

namespace brimvale {

struct StepRule {
    Step step;
    std::string_view name;   // the code's name, and the spoiler's key for tools
    std::string_view title;  // its name for people
    SeedSource source;
};

// The step table: order, names and seed source of every step, read off the
// step registry (generator/step_registry.h).
inline constexpr std::array<StepRule, kStepCount> kStepTable = std::apply(
    [](const auto&... row) { return std::array<StepRule, kStepCount>{StepRule{row.step, row.name, row.title, row.source}...}; },
    kStepRegistry);

struct PlannedStep {
    Step step;
    std::int64_t seed;  // 0 for the steps that take none

    bool operator==(const PlannedStep&) const = default;
};

// The steps one generation runs, each with its step seed. The master
// generator is seeded with the player's seed, re-seeded with its own first
// draw, discards one draw, and then hands one draw to every enabled step
// that takes a master draw, in table order.
std::vector<PlannedStep> planSteps(std::int64_t playersSeed, const GameOptions& options);

std::string_view stepName(Step step);
std::string_view stepTitle(Step step);

}  // namespace brimvale
