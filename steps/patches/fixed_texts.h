#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/rom_image.h"

namespace brimvale::patches {

struct FixedText {
    std::int64_t offset;
    int rowLength;
    std::string_view text;  // "#" breaks a row; "##" leaves a blank one
    std::int64_t size;      // the bytes its encoding fills: six rows
};

// Each box text fills exactly six rows: 120 bytes at width 20, 90 at width 15.
// clang-format off
inline constexpr std::array<FixedText, 5> kFixedTexts{{
    // The farewell to both players.
    {0x3012A, 20, "Good luck to you,#both of you brave#racers out there!##Everyone is#counting on you!", 120},
    // Tonight's dinner.
    {0x3633C, 20, "Tonight we dine on#a fine pot of frog#soup, piping hot.##Won't you join us#at the table?", 120},
    // The wild tanooki.
    {0x363B4, 20, "A wild TANOOKI#appears in the#tall grass!###What will you do?", 120},
    // The alarm.
    {0x3642C, 20, "A HAMMER BROTHER IS##IN THE CASTLE!##Just thought you#ought to know.", 120},
    // The farewell again, six narrow rows.
    {0x31AD9, 15, "Good luck to#you both,#brave racers!#Everyone is#counting on#you!", 90},
}};
// clang-format on

// Writes the five texts, encoded as game text, after every step.
void writeFixedTexts(RomImage& image);

}  // namespace brimvale::patches
