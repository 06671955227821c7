/*
 * Checks the race-key functions against fixed values: drawing key characters from random bytes,
 * adding check characters and dashes, reading typed keys, and deriving the commitment, seed, race
 * name and today's seed from SHA-256 digests. The digests are computed here through the test
 * SHA-256 from the texts that raceKeyDigestTexts returns, and compared with the native
 * raceKeyDigests. Date reading is checked on real and impossible dates.
 */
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

// libcrypto's digest of a text, as a front end hands it in.
Sha256Digest digestOf(std::string_view text) {
    // Hashes the raw bytes of the text, with no terminator.
    return test_support::sha256({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

// The digests of the texts a key names, computed apart from the core.
RaceKeyDigests digestsOf(std::string_view typed) {
    const std::vector<std::string> texts = raceKeyDigestTexts(typed);
    // Text not in key form gives no texts, and then empty digests are passed on.
    if (texts.empty()) return {};
    return {digestOf(texts[0]), digestOf(texts[1]), digestOf(texts[2])};
}

// The derivations as the user guide writes them, pinned: a change here
// changes every race's commitment, seed and today's game.
TEST(RaceSeal, KeyCommitmentSeedAndTodayAreTheDocumentedOnes) {
    // Bytes 0, 1, 2 and so on give a drawn text that lists the key alphabet in order. That
    // alphabet has no I, L or O.
    std::array<std::uint8_t, kRaceKeyRandomBytes> random{};
    std::iota(random.begin(), random.end(), std::uint8_t{0});
    const std::string drawn = raceKeyDrawn(random);
    EXPECT_EQ(drawn, "0123456789ABCDEFGHJKMN");
    // The digest of the drawn text gives the two check characters ("E5"), and the 24 characters
    // are grouped in fours with dashes.
    const std::string key = raceKeyText(drawn, digestOf(drawn));
    EXPECT_EQ(key, "0123-4567-89AB-CDEF-GHJK-MNE5");
    // Spaces, lowercase, a leading "o" for zero and a trailing newline are normalised to the
    // canonical key. The digested texts are the drawn part, the key, and the key plus " seed".
    EXPECT_EQ(raceKeyDigestTexts(" o123 4567 89ab cdef ghjk mne5\n"),
              (std::vector<std::string>{drawn, key, key + " seed"}));
    const RaceKeyDigests digests = digestsOf(key);
    EXPECT_EQ(raceCommitment(digests), "2bb25fe0ec0fd1fa59a57b3277daf1f863a6c4635333e6cc5fa44e9ef2fd45b7");
    EXPECT_EQ(raceSeed(digests), 2509282779064733409);
    // The name is "race-" followed by the first eight hex digits of the commitment.
    EXPECT_EQ(raceName(raceCommitment(digests)), "race-2bb25fe0");
    EXPECT_EQ(todaysText({2026, 12, 13}), "Brimvale Randomizer today 2026-12-13");
    EXPECT_EQ(todaysSeed(digestOf(todaysText({2026, 12, 13}))), 4388527226903022384);

    // Natively the same digests come from the thin libcrypto functions.
    EXPECT_EQ(sha256("abc"), digestOf("abc"));
    const auto native = raceKeyDigests(key);
    ASSERT_TRUE(native);
    EXPECT_EQ(raceCommitment(*native), raceCommitment(digests));
    EXPECT_EQ(raceSeed(*native), raceSeed(digests));
    const auto drawnKey = drawRaceKey();
    ASSERT_TRUE(drawnKey);
    EXPECT_EQ(readRaceKey(*drawnKey, digestsOf(*drawnKey)).text, *drawnKey);
    // Two draws differ, so drawRaceKey takes fresh random bytes each time.
    EXPECT_NE(*drawnKey, drawRaceKey());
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
        // A key that fails only its check still gives digest texts, so the mismatch is found by
        // readRaceKey and not by raceKeyDigestTexts.
        const bool keyForm = c.problem.empty() || c.problem.starts_with("its check");
        EXPECT_EQ(raceKeyDigestTexts(c.typed).empty(), !keyForm) << c.typed;
        const ReadRaceKey read = readRaceKey(c.typed, digestsOf(c.typed));
        EXPECT_EQ(read.text, c.text) << c.typed;
        EXPECT_EQ(read.problem, c.problem) << c.typed;
    }
}

TEST(RaceSeal, ReadsOnlyRealDates) {
    // Refused: a day the month does not have, month 13, a one-digit month, trailing characters,
    // slashes and empty text.
    for (const char* bad : {"2026-02-30", "2026-13-01", "2026-1-01", "26-01-01x", "2026/01/01", ""}) {
        EXPECT_FALSE(readDate(bad)) << bad;
    }
    const auto leap = readDate("2024-02-29");
    ASSERT_TRUE(leap);
    EXPECT_EQ(leap->year, 2024);
    // The text todaysDate returns must itself be readable by readDate.
    EXPECT_TRUE(readDate(todaysDate()));
}

}  // namespace
}  // namespace brimvale
