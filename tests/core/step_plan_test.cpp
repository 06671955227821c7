/*
 * Tests planSteps, which turns a player's seed and a GameOptions into an ordered list of steps,
 * each paired with its own seed. The expected seeds are rebuilt here from a master RandomSource.
 * It is seeded with the player's seed, reseeded from its first draw, and has one draw discarded.
 * It then gives one draw to each step whose table source is masterDraw, in step order. Steps with
 * the playersSeed source get the player's seed unchanged, and steps with none get zero.
 */
#include <gtest/gtest.h>

#include "core/random_source.h"
#include "core/step_plan.h"

namespace brimvale {
namespace {

// Keeps only the steps, so a plan can be compared with a plain list of steps.
std::vector<Step> steps(const std::vector<PlannedStep>& plan) {
    std::vector<Step> out;
    for (const auto& p : plan) out.push_back(p.step);
    return out;
}

// The table is looked up by Step value, so entry i must describe the step whose enum value is i.
TEST(StepPlan, TableIsInStepOrder) {
    for (std::size_t i = 0; i < kStepTable.size(); ++i) {
        EXPECT_EQ(static_cast<std::size_t>(kStepTable[i].step), i) << kStepTable[i].name;
    }
}

// GameOptions{} has every switch off, so only the three steps tied to no switch are planned, each
// taking the next master draw.
TEST(StepPlan, WithEverythingOffOnlyTheStepsThatAlwaysRunDraw) {
    RandomSource master(42);
    master.reseed(static_cast<std::int64_t>(master.draw()));
    master.discard(1);
    const auto plan = planSteps(42, GameOptions{});
    ASSERT_EQ(steps(plan),
              (std::vector<Step>{Step::changeMarioPalette, Step::shuffleLevels, Step::randomizePrincessLetters}));
    for (const auto& p : plan) {
        EXPECT_EQ(static_cast<std::uint64_t>(p.seed), master.draw());
    }
}

TEST(StepPlan, EveryOptionOnRunsEveryStepWithItsSeedSource) {
    const std::int64_t seed = 987654321012;
    const auto plan = planSteps(seed, allOptionsOn());
    ASSERT_EQ(plan.size(), kStepTable.size());
    RandomSource master(seed);
    master.reseed(static_cast<std::int64_t>(master.draw()));
    master.discard(1);
    for (std::size_t i = 0; i < plan.size(); ++i) {
        SCOPED_TRACE(kStepTable[i].name);
        switch (kStepTable[i].source) {
            case SeedSource::masterDraw: EXPECT_EQ(static_cast<std::uint64_t>(plan[i].seed), master.draw()); break;
            case SeedSource::playersSeed: EXPECT_EQ(plan[i].seed, seed); break;
            case SeedSource::none: EXPECT_EQ(plan[i].seed, 0); break;
        }
    }
    // With every option on, the plan follows the table, so these two positions fix where the
    // player-seed steps sit.
    EXPECT_EQ(plan[14].step, Step::randomizeMusic);
    EXPECT_EQ(plan[20].step, Step::makeWarpless);
}

// Master draws are handed out in step order, so dropping the enemies step moves every later draw
// one step earlier and leaves earlier steps as they were.
TEST(StepPlan, ASwitchedOffStepShiftsOnlyTheLaterSeeds) {
    GameOptions all = allOptionsOn();
    GameOptions noEnemies = all;
    noEnemies.changeEnemies = false;
    const auto a = planSteps(5, all);
    const auto b = planSteps(5, noEnemies);
    ASSERT_EQ(b.size(), a.size() - 1);
    const std::size_t enemies = static_cast<std::size_t>(Step::randomizeEnemies);
    // Steps before the enemies step compare equal in both step and seed.
    for (std::size_t i = 0; i < enemies; ++i) EXPECT_EQ(a[i], b[i]);
    // The card prizes take the draw the enemies would have had.
    EXPECT_EQ(b[enemies].step, Step::randomizeNGamePrizes);
    EXPECT_EQ(b[enemies].seed, a[enemies].seed);
    // Music and warpless keep the player's seed whatever else changes.
    for (const auto& p : b) {
        if (p.step == Step::randomizeMusic || p.step == Step::makeWarpless) {
            EXPECT_EQ(p.seed, 5);
        }
    }
}

// Adding 2^32 changes only the seed's high half, so master draws are expected to depend on the low
// 32 bits alone. Steps that carry the player's seed are skipped, because that seed itself differs.
TEST(StepPlan, SeedsAgreeingInTheirLow32BitsPlanTheSameDraws) {
    const auto a = planSteps(42, allOptionsOn());
    const auto b = planSteps(42 + (std::int64_t{1} << 32), allOptionsOn());
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (kStepTable[static_cast<std::size_t>(a[i].step)].source == SeedSource::masterDraw) {
            EXPECT_EQ(a[i], b[i]);
        }
    }
}

}  // namespace
}  // namespace brimvale
