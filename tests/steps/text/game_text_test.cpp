/*
 * Pins down how text becomes game bytes: the character table, and the layouts the row width
 * selects. With widths such as 5 to 20, rows are padded with 0xFE into boxes. With width 100, rows
 * end with 0x00 as a stream. A parameterised suite runs named layout cases through one test, and
 * the expected byte runs are assembled from padding and literal pieces.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "steps/text/game_text.h"

namespace brimvale {
namespace {

using Bytes = std::vector<std::uint8_t>;

// This is the padding byte the box layout puts after a row that is shorter than the width.
Bytes fill(std::size_t n) { return Bytes(n, 0xFE); }
Bytes join(std::initializer_list<Bytes> parts) {
    Bytes out;
    // Parts are appended in order, so join({{0xB0}, fill(4)}) gives B0 FE FE FE FE.
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(GameText, EncodesEveryCharacterOfTheTable) {
    const std::string all = "AZapqvwxyz !?',.";
    // At width 100 the sixteen characters form one short row, so the stream layout closes it with
    // a single 0x00.
    EXPECT_EQ(stringToGameText(all, 100), (Bytes{0xB0, 0xC9, 0xD0, 0xDF, 0xCA, 0xCF, 0x81, 0x88, 0x8C, 0x8F, 0xFE, 0xEA,
                                                 0xEB, 0xAB, 0x9A, 0xE9, 0x00}));
    // Digits, hyphens, colons, quotes and bytes above 0x7F print nothing.
    EXPECT_EQ(stringToGameText(std::string("0-9:\"\x80\xFF") + "A", 100), (Bytes{0xB0, 0x00}));
}

struct LayoutCase {
    const char* name;
    std::string text;
    int rowLength;
    Bytes expected;
};

class GameTextLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(GameTextLayout, LaysRowsOut) {
    EXPECT_EQ(stringToGameText(GetParam().text, GetParam().rowLength), GetParam().expected);
}

// These are the twenty consecutive codes from 0xB0, which make exactly one full row of width 20 in
// the ExactRowGetsNoFill case.
const Bytes kAtoT = [] {
    Bytes b;
    for (int i = 0; i < 20; ++i) b.push_back(static_cast<std::uint8_t>(0xB0 + i));
    return b;
}();

// The last lambda turns each case's name into the test name, so names must stay unique and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Examples, GameTextLayout,
    ::testing::Values(
        LayoutCase{"YesNoBox", "Yes.#No", 15, join({{0xC8, 0xD4, 0xCC, 0xE9}, fill(11), {0xBD, 0xDE}, fill(13)})},
        LayoutCase{"YesNoStream", "Yes.#No", 100, {0xC8, 0xD4, 0xCC, 0xE9, 0x00, 0xBD, 0xDE, 0x00}},
        LayoutCase{"EmptyBox", "", 20, fill(20)}, LayoutCase{"EmptyStream", "", 100, {0x00}},
        LayoutCase{"TrailingBreakBox", "A#", 5, join({{0xB0}, fill(4)})},
        LayoutCase{"TrailingBreakStream", "A#", 100, {0xB0, 0x00}},
        LayoutCase{"ExactRowGetsNoFill", "ABCDEFGHIJKLMNOPQRST#Z", 20, join({kAtoT, {0xC9}, fill(19)})},
        LayoutCase{"DoubleWidthRowIsFollowedByABlankRow", "ABCDEABCDE#", 5,
                   join({{0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB0, 0xB1, 0xB2, 0xB3, 0xB4}, fill(5)})},
        LayoutCase{"BlankRow", "AB##C", 5, join({{0xB0, 0xB1}, fill(3), fill(5), {0xB2}, fill(4)})},
        LayoutCase{"LongRowWraps", "ABCDEFG", 5, join({{0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6}, fill(3)})},
        LayoutCase{"UnknownCharacterTakesAColumn", "A1B", 5, join({{0xB0, 0xB1}, fill(2)})},
        LayoutCase{"UnknownCharacterVanishesInAStream", "A1B", 100, {0xB0, 0xB1, 0x00}},
        LayoutCase{"BarPrintsNothingAndRestartsTheCount", "AB|CD#E", 4,
                   join({{0xB0, 0xB1, 0xB2, 0xB3}, fill(4), {0xB4}, fill(3)})},
        LayoutCase{"ExactRowEndsAStreamWithoutBreak", "AB", 2, {0xB0, 0xB1}},
        LayoutCase{"OddWidthsNeverFail", "ABC#D", 0, {0xB0, 0xB1, 0xB2, 0xB3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameText, StreamLayoutEndsTheLastRowUnlessItIsExactlyFull) {
    const std::string hundred(100, 'A');
    // A hundred letters fill the width-100 row exactly, so no 0x00 follows them; ninety-nine
    // letters leave the row short, and it ends with 0x00.
    EXPECT_EQ(stringToGameText(hundred, 100).size(), 100u);
    EXPECT_EQ(stringToGameText(hundred.substr(1), 100).back(), 0x00);
}

TEST(GameText, LeavesTheCallersTextAlone) {
    const std::string text = "AB";
    stringToGameText(text, 20);
    EXPECT_EQ(text, "AB");
}

}  // namespace
}  // namespace brimvale
