/*
 * Tests planSteps, which turns a player's seed and a GameOptions into the ordered steps to run,
 * each with its own seed. Expected seeds come from a master RandomSource, seeded with the player's
 * seed, reseeded from its first draw and with one draw discarded. Each step whose table source is
 * masterDraw then takes the next draw in step order. Player-seed steps get the seed unchanged, and
 * steps with no source get zero. Each option switch must also drop exactly the steps it turns on,
 * and no others.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/random_source.h"
#include "generator/step_plan.h"

namespace brimvale {
namespace {

// Keeps only the steps of a plan, so plans can be compared without their seeds.
std::vector<Step> steps(const std::vector<PlannedStep>& plan) {
    std::vector<Step> out;
    for (const auto& p : plan) out.push_back(p.step);
    return out;
}

// kStepTable is looked up by Step value, so entry i must describe the step whose enum value is i.
TEST(StepPlan, TableIsInStepOrder) {
    for (std::size_t i = 0; i < kStepTable.size(); ++i) {
        EXPECT_EQ(static_cast<std::size_t>(kStepTable[i].step), i) << kStepTable[i].name;
    }
}

// Every switch is off in GameOptions{}, so only the three steps tied to no switch are planned,
// each with the next master draw.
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

// With every option on, the plan must list every table entry, each seeded as its source says.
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
    // These two positions are where the player-seed steps must sit in the full plan.
    EXPECT_EQ(plan[14].step, Step::randomizeMusic);
    EXPECT_EQ(plan[20].step, Step::makeWarpless);
}

// Seeds follow step order, so removing the enemies step moves each later master draw one step
// earlier and leaves earlier steps as they were.
TEST(StepPlan, ASwitchedOffStepShiftsOnlyTheLaterSeeds) {
    GameOptions all = allOptionsOn();
    GameOptions noEnemies = all;
    noEnemies.changeEnemies = false;
    const auto a = planSteps(5, all);
    const auto b = planSteps(5, noEnemies);
    ASSERT_EQ(b.size(), a.size() - 1);
    const std::size_t enemies = static_cast<std::size_t>(Step::randomizeEnemies);
    // Everything before the enemies step must match in both step and seed.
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

// With everything on, switching one switch off drops exactly the steps it
// turns on: these, and no other.
TEST(StepPlan, EachSwitchTurnsOnItsOwnSteps) {
    // Each case turns one switch off from all-on and lists the steps that must vanish. The
    // expected plan is the all-on plan with those steps removed and its order kept.
    const struct {
        Switch off;
        std::vector<Step> dropped;
    } cases[] = {
        {Switch::koopaShipNoScroll, {Step::removeShipAutoscrollers}},
        {Switch::hammerLevel, {Step::randomizeHammerSpots}},
        {Switch::shuffleHammerItems, {Step::shuffleHammerBrosItems}},
        {Switch::shuffleNGame, {Step::shuffleNGame}},
        {Switch::shuffleWarpZones, {Step::randomizeWhistleWorlds}},
        {Switch::shuffleCastleItems, {Step::randomizeCastleItems}},
        {Switch::randomHammerBros, {Step::randomizeHammerBros}},
        {Switch::randomKoopaKidHP, {Step::randomizeKoopaKidHP}},
        {Switch::koopaQuake, {Step::swapKoopaKidEarthquakes}},
        {Switch::removeAutos, {Step::removeAutoscrollers}},
        {Switch::changeEnemies, {Step::randomizeEnemies}},
        {Switch::nGamePrizes, {Step::randomizeNGamePrizes}},
        {Switch::musicChange, {Step::randomizeMusic}},
        {Switch::pipeSwap, {Step::randomizeOverworldPipes}},
        {Switch::worldOrder, {Step::shuffleWorldOrder}},
        {Switch::anchorSwap, {Step::reassignAnchor}},
        {Switch::hammerLocks, {Step::hammerTheLocks}},
        {Switch::warpless, {Step::makeWarpless}},
        {Switch::randomizeItemBlocks, {Step::randomizeItemBlocks}},
        // The level switches shape the level shuffle, which always runs.
        {Switch::shuffleStages, {}},
        {Switch::shuffleForts, {}},
        {Switch::shuffleCastles, {}},
        {Switch::shuffleToadItems, {}},
        {Switch::lostLevels, {}},
        {Switch::shuffleShips, {}},
    };
    // A case is needed for every switch, so a switch added without one fails here.
    ASSERT_EQ(std::size(cases), kSwitchCount);
    const auto all = steps(planSteps(7, allOptionsOn()));
    for (const auto& c : cases) {
        SCOPED_TRACE(optionSwitch(c.off).name);
        // setOn switches off only the case's switch and leaves every other option on.
        GameOptions o = allOptionsOn();
        setOn(o, c.off, false);
        std::vector<Step> expected;
        // The expected list is built by filtering the all-on plan, so any extra step dropped, or
        // any order change, shows up as a mismatch.
        for (const Step s : all) {
            if (std::find(c.dropped.begin(), c.dropped.end(), s) == c.dropped.end()) expected.push_back(s);
        }
        EXPECT_EQ(steps(planSteps(7, o)), expected);
    }
}

// Adding 2^32 changes only the seed's high half, so master draws are expected to depend on its low
// 32 bits alone. Player-seed steps are skipped, because that seed itself differs.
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
