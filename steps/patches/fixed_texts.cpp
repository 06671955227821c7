#include <array>
#include <string_view>

#include "core/brimvale_generator.h"
#include "steps/text/game_text.h"

namespace brimvale {

namespace {

struct FixedText {
    std::int64_t offset;
    int rowLength;
    std::string_view text;  // "#" breaks a row; "##" leaves a blank one
};

// Each box text fills exactly six rows: 120 bytes at width 20, 90 at width 15.
constexpr std::array<FixedText, 5> kFixedTexts{{
    // The farewell to both players.
    {0x3012A, 20, "Good luck to you,#both of you brave#racers out there!##Everyone is#counting on you!"},
    // Tonight's dinner.
    {0x3633C, 20, "Tonight we dine on#a fine pot of frog#soup, piping hot.##Won't you join us#at the table?"},
    // The wild tanooki.
    {0x363B4, 20, "A wild TANOOKI#appears in the#tall grass!###What will you do?"},
    // The alarm.
    {0x3642C, 20, "A HAMMER BROTHER IS##IN THE CASTLE!##Just thought you#ought to know."},
    // The farewell again, six narrow rows.
    {0x31AD9, 15, "Good luck to#you both,#brave racers!#Everyone is#counting on#you!"},
}};

}  // namespace

void BrimvaleGenerator::writeFixedTexts() {
    for (const auto& fixed : kFixedTexts) {
        romImage.writeBytes(fixed.offset, stringToGameText(std::string(fixed.text), fixed.rowLength));
    }
}

}  // namespace brimvale
