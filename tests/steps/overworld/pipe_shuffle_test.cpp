#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <tuple>
#include <vector>

#include "core/world_tables.h"
#include "generator/brimvale_generator.h"
#include "generator/step_plan.h"
#include "steps/overworld/image_diff.h"
#include "steps/overworld/pipe_network.h"
#include "support/synthetic_image.h"

namespace brimvale {

using namespace brimvale::overworld;
namespace {

constexpr std::array<int, 5> kPipeWorlds{2, 3, 5, 6, 7};  // world indexes

using Pointers = std::array<std::uint8_t, 4>;  // enemy pointer, then layout pointer

Pointers pointersOf(const RomImage& image, const WorldTable& table, int i) {
    return {image.byte(table.enemyPointerAt(i)), image.byte(table.enemyPointerAt(i) + 1),
            image.byte(table.layoutPointerAt(i)), image.byte(table.layoutPointerAt(i) + 1)};
}

// The level entry standing on an end's spot (the last one, should several),
// or -1.
int entryOnSpot(const RomImage& image, const WorldTable& table, const pipeInfo& end) {
    int found = -1;
    for (int i = 0; i < table.count; ++i) {
        if (image.highNibble(table.rowTilesetAt(i)) == end.y &&
            image.highNibble(table.screenColumnAt(i)) == end.screen &&
            image.lowNibble(table.screenColumnAt(i)) == end.x) {
            found = i;
        }
    }
    return found;
}

auto place(const pipeInfo& end) { return std::tuple{end.screen, end.x, end.y, end.extra}; }

// What the pipe step must leave behind, judged from the image before and
// after it ran: the same ends in every world, paired so that every end can
// be reached, every pipe position carrying the pointers of the end that held
// it before, and nothing else written.
void expectPipeStepKept(const std::vector<std::uint8_t>& beforeBytes, const std::vector<std::uint8_t>& afterBytes) {
    const RomImage before(beforeBytes);
    const RomImage after(afterBytes);
    std::set<std::int64_t> mayChange;
    for (std::int64_t e = 0; e < kPipeEntriesUsed; ++e) {
        for (const std::int64_t array : {kPipeScreens, kPipeColumns, kPipeRows, kPipeExtras}) {
            mayChange.insert(array + e);
        }
    }
    for (const int world : kPipeWorlds) {
        SCOPED_TRACE("world " + std::to_string(world + 1));
        const WorldTable table = worldTable(before, world + 1);
        const std::vector<pipeInfo> loaded = worldPipeEnds(before, world);
        const std::vector<pipeInfo> now = worldPipeEnds(after, world);
        ASSERT_EQ(loaded.size(), now.size());

        // The same ends, each keeping its fourth value; numbered as loaded
        // before the step, the new pairing passes the check.
        std::vector<pipeInfo> renumbered;
        for (const pipeInfo& end : now) {
            const auto it = std::find_if(loaded.begin(), loaded.end(),
                                         [&](const pipeInfo& old) { return place(old) == place(end); });
            ASSERT_NE(it, loaded.end()) << "an end appeared that the world did not have";
            pipeInfo numbered = end;
            numbered.id = it->id;
            renumbered.push_back(numbered);
        }
        std::multiset<std::tuple<int, int, int, int>> oldPlaces;
        std::multiset<std::tuple<int, int, int, int>> newPlaces;
        for (std::size_t q = 0; q < loaded.size(); ++q) {
            oldPlaces.insert(place(loaded[q]));
            newPlaces.insert(place(now[q]));
        }
        EXPECT_EQ(oldPlaces, newPlaces);
        EXPECT_TRUE(allPipesReachable(world, renumbered));

        // Position q: the spot of the end now there carries the pointers of
        // the end loaded there, unless one of the two stands on no entry.
        for (std::size_t q = 0; q < loaded.size(); ++q) {
            const int target = entryOnSpot(before, table, now[q]);
            if (target < 0) {
                continue;
            }
            mayChange.insert({table.enemyPointerAt(target), table.enemyPointerAt(target) + 1,
                              table.layoutPointerAt(target), table.layoutPointerAt(target) + 1});
            const int source = entryOnSpot(before, table, loaded[q]);
            const Pointers expected =
                source < 0 ? pointersOf(before, table, target) : pointersOf(before, table, source);
            EXPECT_EQ(pointersOf(after, table, target), expected) << "pipe position " << q;
        }
    }
    const auto stray =
        overworld_tests::strayWrite(beforeBytes, afterBytes, [&](std::int64_t o) { return mayChange.count(o) == 1; });
    EXPECT_FALSE(stray) << "offset 0x" << std::hex << *stray;
}

TEST(PipeShuffle, KeepsTheEndsAndThePointersOfEveryPipePosition) {
    for (const std::uint32_t fixture : {1U, 2U, 3U}) {
        const auto image = test_support::buildSyntheticImage(fixture);
        for (const std::int64_t seed : {0LL, 1LL, 42LL, -5LL, 9223372036854775807LL}) {
            SCOPED_TRACE("fixture " + std::to_string(fixture) + ", seed " + std::to_string(seed));
            BrimvaleGenerator generator;
            generator.setImage(image);
            overworld::shuffleOverworldPipes(generator.rom(), seed);
            expectPipeStepKept(image, generator.rom().data());
        }
    }
}

TEST(PipeShuffle, ReshufflesFromTheLastOrderUntilThePairingPasses) {
    const auto image = test_support::buildSyntheticImage(4);
    const RomImage before(image);
    int rejected = 0;
    for (std::int64_t seed = 0; seed < 60; ++seed) {
        RomImage shuffled(image);
        const PipeShuffleReport report = shuffleOverworldPipes(shuffled, seed);

        // The same draws taken by hand: two discards, then each world in turn,
        // every attempt a forward shuffle of the order the last one left.
        RandomSource random(seed);
        random.discard(2);
        std::uint64_t draws = 2;
        for (const int world : kPipeWorlds) {
            std::vector<pipeInfo> order = worldPipeEnds(before, world);
            int attempts = 0;
            do {
                random.forwardShuffle(order, 0, order.size());
                ++attempts;
            } while (!allPipesReachable(world, order));
            rejected += attempts - 1;
            draws += static_cast<std::uint64_t>(attempts) * order.size();
            EXPECT_EQ(report.attempts[static_cast<std::size_t>(world)], attempts) << "seed " << seed;
            const std::vector<pipeInfo> written = worldPipeEnds(shuffled, world);
            for (std::size_t q = 0; q < order.size(); ++q) {
                EXPECT_EQ(place(written[q]), place(order[q])) << "seed " << seed << ", world " << world + 1;
            }
        }
        EXPECT_EQ(report.draws, draws);
        EXPECT_EQ(report.attempts[2], 1);  // World 3 and World 6 are never checked
        EXPECT_EQ(report.attempts[5], 1);
        EXPECT_EQ(report.attempts[0] + report.attempts[1] + report.attempts[4], 0);
    }
    EXPECT_GT(rejected, 0);  // the seeds do exercise rejected pairings
}

// Pipe ends that stand on no level entry: their spots receive nothing and
// their empty records are written on no other end's spot.
TEST(PipeShuffle, LeavesEndsWithoutALevelEntryOutOfThePointerMove) {
    auto image = test_support::buildSyntheticImage(5);
    {
        RomImage edit(image);
        // A spot of World 4 that no level entry stands on, for end A of the
        // first World 4 entry; and every World 6 end moved off its entry.
        const WorldTable w4 = worldTable(edit, 4);
        int freeColumn = 0;
        while (entryOnSpot(edit, w4, {0, freeColumn, 3, 0, 0}) >= 0) {
            ++freeColumn;
        }
        edit.setLowNibble(0x46BF, 0);
        edit.setLowNibble(0x46BF + 24, static_cast<std::uint8_t>(freeColumn));
        edit.setLowNibble(0x46BF + 48, 3);
        const WorldTable w6 = worldTable(edit, 6);
        for (const std::int64_t entry : {0x46AC, 0x46AD}) {
            edit.setByte(entry, 0x00);
            edit.setByte(entry + 48, 0x00);  // row 0 is above every map row
        }
        ASSERT_LT(entryOnSpot(edit, w6, worldPipeEnds(edit, 5)[0]), 0);
        image = edit.data();
    }
    const RomImage before(image);
    const WorldTable w4 = worldTable(before, 4);
    std::set<Pointers> w4PipePointers;
    for (const pipeInfo& end : worldPipeEnds(before, 3)) {
        if (const int i = entryOnSpot(before, w4, end); i >= 0) {
            w4PipePointers.insert(pointersOf(before, w4, i));
        }
    }
    ASSERT_EQ(w4PipePointers.size(), 3U);
    for (std::int64_t seed = 0; seed < 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        BrimvaleGenerator generator;
        generator.setImage(image);
        overworld::shuffleOverworldPipes(generator.rom(), seed);
        expectPipeStepKept(image, generator.rom().data());
        // No empty pointer pair reaches a pipe spot of World 4.
        for (const pipeInfo& end : worldPipeEnds(before, 3)) {
            if (const int i = entryOnSpot(before, w4, end); i >= 0) {
                EXPECT_EQ(w4PipePointers.count(pointersOf(generator.rom(), w4, i)), 1U);
            }
        }
    }
}

// The whole generation with every switch on: whatever the level shuffle did
// to the world level tables before, the pipe step keeps its promises on the
// tables as it finds them.
TEST(PipeShuffle, KeepsItsPromisesAfterTheLevelShuffle) {
    const GameOptions options = allOptionsOn();
    for (const std::uint32_t fixture : {1U, 6U}) {
        const auto image = test_support::buildSyntheticImage(fixture);
        for (const std::int64_t seed : {3LL, 77LL, 123456789LL}) {
            SCOPED_TRACE("fixture " + std::to_string(fixture) + ", seed " + std::to_string(seed));
            BrimvaleGenerator generator;
            generator.setImage(image);
            bool ran = false;
            for (const PlannedStep& planned : planSteps(seed, options)) {
                if (planned.step == Step::randomizeOverworldPipes) {
                    const std::vector<std::uint8_t> before = generator.rom().data();
                    generator.runStep(planned, options);
                    expectPipeStepKept(before, generator.rom().data());
                    ran = true;
                } else {
                    generator.runStep(planned, options);
                }
            }
            EXPECT_TRUE(ran);

            BrimvaleGenerator whole;
            const auto output = whole.randomizeImage(image, seed, "JYHHB", options);
            ASSERT_TRUE(output) << whole.lastError();
            const RomImage input(image);
            const RomImage result(*output);
            for (const int world : kPipeWorlds) {
                std::multiset<std::tuple<int, int, int, int>> in;
                std::multiset<std::tuple<int, int, int, int>> out;
                for (const pipeInfo& end : worldPipeEnds(input, world)) {
                    in.insert(place(end));
                }
                for (const pipeInfo& end : worldPipeEnds(result, world)) {
                    out.insert(place(end));
                }
                EXPECT_EQ(in, out) << "world " << world + 1;
            }
        }
    }
}

TEST(PipeShuffle, ASecondRunInTheSameProgramGivesTheSameImage) {
    const auto image = test_support::buildSyntheticImage(2);
    std::vector<std::uint8_t> first;
    for (int run = 0; run < 2; ++run) {
        BrimvaleGenerator generator;
        generator.setImage(image);
        overworld::shuffleOverworldPipes(generator.rom(), 31337);
        if (run == 0) {
            first = generator.rom().data();
        } else {
            EXPECT_EQ(generator.rom().data(), first);
        }
        pipes.clear();
    }
}

}  // namespace
}  // namespace brimvale
