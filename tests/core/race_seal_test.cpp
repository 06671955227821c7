#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "core/race_seal.h"
#include "support/sha256.h"

namespace brimvale {
namespace {

// The digest the browser build uses is libcrypto's, whatever the length
// (around the one- and two-block padding edges above all).
TEST(RaceSeal, PortableSha256IsLibcryptos) {
    std::vector<std::uint8_t> bytes(200);
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{7});
    for (std::size_t size = 0; size <= bytes.size(); ++size) {
        const std::span<const std::uint8_t> part(bytes.data(), size);
        ASSERT_EQ(portableSha256(part), test_support::sha256(part)) << size;
        ASSERT_EQ(sha256(part), test_support::sha256(part)) << size;
    }
    const std::array<std::uint8_t, 3> abc{'a', 'b', 'c'};
    EXPECT_EQ(hexText(portableSha256(abc)),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

// The derivations as the user guide writes them, pinned: a change here
// changes every race's commitment, seed and today's game.
TEST(RaceSeal, KeyCommitmentSeedAndTodayAreTheDocumentedOnes) {
    std::array<std::uint8_t, kRaceKeyRandomBytes> random{};
    std::iota(random.begin(), random.end(), std::uint8_t{0});
    const std::string key = raceKeyFromRandom(random);
    EXPECT_EQ(key, "0123-4567-89AB-CDEF-GHJK-MNE5");
    EXPECT_EQ(raceCommitment(key), "2bb25fe0ec0fd1fa59a57b3277daf1f863a6c4635333e6cc5fa44e9ef2fd45b7");
    EXPECT_EQ(raceSeed(key), 2509282779064733409);
    EXPECT_EQ(raceName(raceCommitment(key)), "race-2bb25fe0");
    EXPECT_EQ(todaysSeed(2026, 12, 13), 4388527226903022384);
    EXPECT_NE(todaysSeed(2026, 12, 14), todaysSeed(2026, 12, 13));

    const auto drawn = drawRaceKey();
    ASSERT_TRUE(drawn);
    EXPECT_EQ(readRaceKey(*drawn).text, *drawn);
    EXPECT_NE(*drawn, drawRaceKey());
}

TEST(RaceSeal, ReadsAPastedKeyAndRefusesAMistypedOne) {
    struct Case {
        std::string typed;
        std::string text;  // empty: refused
        std::string problem;
    };
    const std::vector<Case> cases{
        {"0123-4567-89AB-CDEF-GHJK-MNE5", "0123-4567-89AB-CDEF-GHJK-MNE5", ""},
        {"  o123 4567 89ab cdef ghjk mne5\n", "0123-4567-89AB-CDEF-GHJK-MNE5", ""},
        {"0L23-4567-89AB-CDEF-GHJK-MNE5", "0123-4567-89AB-CDEF-GHJK-MNE5", ""},
        {"0123-4567-89AB-CDEF-GHJK-MNE6", "", "its check characters do not match: a character is mistyped"},
        {"1123-4567-89AB-CDEF-GHJK-MNE5", "", "its check characters do not match: a character is mistyped"},
        {"0123-4567-89AB-CDEF-GHJK-MNE", "", "a key has 24 letters and digits, this text 23"},
        {"0123-4567-89AB-CDEF-GHJK-MNE5U", "", "it holds a character no key has"},
        {"", "", "a key has 24 letters and digits, this text 0"},
    };
    for (const Case& c : cases) {
        const ReadRaceKey read = readRaceKey(c.typed);
        EXPECT_EQ(read.text, c.text) << c.typed;
        EXPECT_EQ(read.problem, c.problem) << c.typed;
    }
}

TEST(RaceSeal, ReadsOnlyRealDates) {
    for (const char* bad : {"2026-02-30", "2026-13-01", "2026-1-01", "26-01-01x", "2026/01/01", ""}) {
        EXPECT_FALSE(readDate(bad)) << bad;
    }
    const auto leap = readDate("2024-02-29");
    ASSERT_TRUE(leap);
    EXPECT_EQ(leap->year, 2024);
    EXPECT_TRUE(readDate(todaysDate()));
}

}  // namespace
}  // namespace brimvale
