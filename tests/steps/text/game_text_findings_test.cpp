// Inputs the fuzzer found, kept so that they stay mended.
#include <gtest/gtest.h>

#include <climits>

#include "steps/text/game_text.h"

namespace brimvale {
namespace {

// The smallest int as the row width made the column arithmetic overflow
// (rowLength - 1). Widths below 1 fill nothing: every break of the box
// layout ends a row of no width, and the letters stand side by side.
TEST(GameTextFindings, RowWidthsAtTheEndsOfIntEncodeWithoutOverflow) {
    const std::vector<std::uint8_t> lettersOnly{0xB0, 0xB1, 0xB2};
    EXPECT_EQ(stringToGameText("AB#C", INT_MIN), lettersOnly);
    EXPECT_EQ(stringToGameText("AB#C", 0), lettersOnly);
    EXPECT_EQ(stringToGameText("AB#C", -1), lettersOnly);
    EXPECT_EQ(stringToGameText("", INT_MIN), std::vector<std::uint8_t>{});
    const std::vector<std::uint8_t> stream{0xB0, 0xB1, 0x00, 0xB2, 0x00};
    EXPECT_EQ(stringToGameText("AB#C", INT_MAX), stream);
}

}  // namespace
}  // namespace brimvale
