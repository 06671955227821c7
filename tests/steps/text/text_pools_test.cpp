/*
 * Checks the three text pools against their limits: pool sizes, allowed characters, entry length,
 * row width, row count and no repeated entries. It also checks that every king speech fills one
 * 120-byte box, and that the longest possible choice of letters still leaves room for seven
 * speeches.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "steps/text/game_text.h"
#include "steps/text/letters.h"
#include "steps/text/text_pools.h"

namespace brimvale {
namespace {

// These are the characters the encoder prints, plus '#' as the row break; digits and other
// punctuation would print nothing.
bool showableCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ' ' || c == '!' || c == '?' || c == '\'' ||
           c == ',' || c == '.' || c == '#';
}

struct PoolCase {
    const char* name;
    std::span<const std::string_view> pool;
    std::size_t size;
    PoolLimits limits;
};

TEST(TextPools, EveryEntryKeepsItsPoolsLimits) {
    const std::vector<PoolCase> cases{
        {"princess letters", princessLetterPool(), 57, kLetterLimits},
        {"Bowser letters", bowserLetterPool(), 18, kBowserLimits},
        {"king speeches", kingSpeechPool(), 41, kKingLimits},
    };
    for (const PoolCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.pool.size(), c.size);
        for (const std::string_view entry : c.pool) {
            SCOPED_TRACE(std::string(entry));
            ASSERT_FALSE(entry.empty());
            EXPECT_NE(entry.back(), '#');
            EXPECT_TRUE(std::all_of(entry.begin(), entry.end(), showableCharacter));
            EXPECT_LE(static_cast<int>(entry.size()), c.limits.characters);
            // Rows are counted at each '#', and each row's characters are checked against
            // rowLength as they accumulate; for example, "Ab#C" is two rows, of 2 and 1
            // characters.
            int rows = 1;
            int row = 0;
            for (const char ch : entry) {
                if (ch == '#') {
                    ++rows;
                    row = 0;
                } else {
                    EXPECT_LE(++row, c.limits.rowLength);
                }
            }
            EXPECT_LE(rows, c.limits.rows);
        }
        std::vector<std::string_view> sorted(c.pool.begin(), c.pool.end());
        std::sort(sorted.begin(), sorted.end());
        // Sorting puts equal entries next to each other, so adjacent_find reveals any repeat.
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a repeated entry";
    }
}

// The six longest letters and the longest Bowser letter, with their end
// codes, leave room for seven full king boxes: the first round always fits.
TEST(TextPools, TheLongestLettersLeaveRoomForSevenSpeeches) {
    auto encodedLengths = [](std::span<const std::string_view> pool) {
        std::vector<std::size_t> lengths;
        for (const std::string_view entry : pool) {
            // Each length is the stream encoding plus one for the 0xFF terminator that every
            // letter gets.
            lengths.push_back(stringToGameText(std::string(entry), kStreamLayoutWidth).size() + 1);
        }
        // Sorted longest first, so the first six letters and the first Bowser letter form the
        // worst case.
        std::sort(lengths.begin(), lengths.end(), std::greater<>());
        return lengths;
    };
    const auto letters = encodedLengths(princessLetterPool());
    const auto bowser = encodedLengths(bowserLetterPool());
    std::size_t longest = bowser.front();
    for (std::size_t k = 0; k < 6; ++k) {
        longest += letters[k];
    }
    EXPECT_LE(longest, 696u);
    // Seven boxes take 840 bytes, so the text area is 1536 bytes, the same bound the letter rounds
    // test against.
    EXPECT_EQ(kTextAreaEnd - kTextArea - 7 * 120, 696);
    EXPECT_EQ(findTextPoolProblem(gameTextPools()), std::nullopt);
}

TEST(TextPools, EverySpeechFillsOneBoxOfSixRows) {
    for (const std::string_view speech : kingSpeechPool()) {
        EXPECT_EQ(stringToGameText(fillKingSpeech(speech), kKingRowLength).size(), 120u) << speech;
    }
}

}  // namespace
}  // namespace brimvale
