/*
 * Checks the stage music step against a model that replays its random draws: each header's music
 * low nibble gets the modelled number, its high nibble and every other byte stay, and the draw
 * counts match. It also checks that only allowed numbers appear, that 9 is rare, and that in a
 * full generation the music follows the players seed and the music switch alone.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/random_source.h"
#include "core/stage_headers.h"
#include "generator/brimvale_generator.h"
#include "steps/looks/stage_music.h"
#include "support/synthetic_image.h"
#include "support/in_memory.h"

namespace brimvale {
namespace {

// Numbers 7 and 11 to 14 are never accepted, so a draw of one of them is redrawn.
const std::set<int> kAllowedMusic{0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 15};

// The music every header ends with, worked out from the draws: two draws
// are discarded; each table entry takes draws until one is allowed, a first
// 9 being drawn again once. A header listed again is overwritten.
struct ExpectedMusic {
    // Keyed by header offset + 8, the byte whose low nibble holds the music.
    std::map<std::int64_t, int> numbers;  // by music byte offset
    // RandomSource's draw count after the model, compared with what the step reports.
    std::uint64_t draws = 0;
};

ExpectedMusic expectedMusic(std::int64_t playersSeed) {
    ExpectedMusic expected;
    RandomSource random(playersSeed);
    // Matches the step's two discards; without them every modelled number would be shifted by two
    // draws.
    random.discard(2);
    for (const StageHeader& header : kStageHeaders) {
        int m = 0;
        // A draw of 9 is followed by one redraw, which stands whatever it is. So 9 then 9 keeps 9,
        // while 9 then 7 loops back to a fresh draw. Per pass, 9 wins with 1/256 and 0 with
        // 17/256, hence the 1/17.
        do {
            m = static_cast<int>(random.draw() % 16);
            if (m == 9) {
                m = static_cast<int>(random.draw() % 16);
            }
        } while (!kAllowedMusic.contains(m));
        // Assigning through the map keeps only the last number for a header listed twice.
        expected.numbers[header.offset + 8] = m;
    }
    expected.draws = random.drawCount();
    return expected;
}

TEST(StageMusic, EveryHeaderGetsTheLastNumberDrawnForItAndKeepsItsHighNibble) {
    for (const std::uint32_t fixture : {1u, 2u}) {
        const auto input = test_support::buildSyntheticImage(fixture);
        for (const std::int64_t seed :
             {std::int64_t{0}, std::int64_t{42}, std::int64_t{-1}, std::int64_t{0x7FFFFFFF00000005}}) {
            SCOPED_TRACE("fixture " + std::to_string(fixture) + ", seed " + std::to_string(seed));
            RomImage rom(input);
            const std::uint64_t draws = looks::writeStageMusic(rom, seed).draws;
            const ExpectedMusic expected = expectedMusic(seed);
            EXPECT_EQ(draws, expected.draws);
            // Guards the model: 232 distinct music offsets must come out of the header list.
            ASSERT_EQ(expected.numbers.size(), 232u);
            for (const auto& [offset, number] : expected.numbers) {
                const std::uint8_t before = input[static_cast<std::size_t>(offset)];
                // E.g. a byte of 0x37 with number 5 must become 0x35.
                EXPECT_EQ(rom.byte(offset), (before & 0xF0) | number) << std::hex << offset;
            }
            // Nothing but the music bytes changed.
            std::size_t changed = 0;
            // Scans the whole image; only offsets in the model's map may differ.
            for (std::size_t i = 0; i < input.size(); ++i) {
                if (rom.data()[i] != input[i] && !expected.numbers.contains(static_cast<std::int64_t>(i))) {
                    ++changed;
                }
            }
            EXPECT_EQ(changed, 0u);
        }
    }
}

TEST(StageMusic, OnlyAllowedNumbersComeOutAndNineIsRare) {
    const auto input = test_support::buildSyntheticImage(1);
    std::map<int, int> seen;
    for (std::int64_t seed = 1; seed <= 40; ++seed) {
        RomImage rom(input);
        looks::writeStageMusic(rom, seed);
        for (const StageHeader& header : kStageHeaders) {
            ++seen[rom.lowNibble(header.offset + 8)];
        }
    }
    for (const auto& [number, count] : seen) {
        EXPECT_TRUE(kAllowedMusic.contains(number)) << number;
        EXPECT_TRUE(looks::isStageMusic(number)) << number;
    }
    // Over 40 seeds of 232 headers each, all eleven allowed numbers must turn up.
    EXPECT_EQ(seen.size(), kAllowedMusic.size());
    // 9 comes out with 1/17 of the chance of any other number.
    EXPECT_LT(seen[9] * 5, seen[0]);
}

TEST(StageMusic, DependsOnlyOnThePlayersSeedNotOnTheOtherSwitches) {
    const auto input = test_support::buildSyntheticImage(7);
    GameOptions musicOnly;
    musicOnly.musicChange = true;
    GameOptions everything = allOptionsOn();
    everything.musicChange = true;
    GameOptions some = musicOnly;
    some.shuffleStages = true;
    some.changeEnemies = true;
    some.worldOrder = true;

    // One model for seed 1234 serves every option set, since other switches must not change the
    // music.
    const ExpectedMusic expected = expectedMusic(1234);
    for (const GameOptions& options : {musicOnly, some, everything}) {
        BrimvaleGenerator generator;
        const auto output = test_support::randomize(generator, input, 1234, "0", options);
        ASSERT_TRUE(output.has_value()) << generator.lastError();
        for (const auto& [offset, number] : expected.numbers) {
            // Only the low nibble is compared here.
            EXPECT_EQ((*output)[static_cast<std::size_t>(offset)] & 0x0F, number);
        }
    }
    GameOptions noMusic = everything;
    noMusic.musicChange = false;
    BrimvaleGenerator generator;
    const auto output = test_support::randomize(generator, input, 1234, "0", noMusic);
    ASSERT_TRUE(output.has_value()) << generator.lastError();
    for (const auto& [offset, number] : expected.numbers) {
        // With the music switch off, every music byte must stay whole, high nibble included.
        EXPECT_EQ((*output)[static_cast<std::size_t>(offset)], input[static_cast<std::size_t>(offset)]);
    }
}

}  // namespace
}  // namespace brimvale
