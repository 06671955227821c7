#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace brimvale {

// One UTF-8 sequence: its length in bytes and its code point; a length of
// zero when the bytes at that place are no UTF-8 (a stray continuation
// byte, a sequence cut short, an overlong form, a surrogate, past U+10FFFF).
struct Utf8Char {
    std::size_t size = 0;
    std::uint32_t point = 0;
};
Utf8Char utf8At(std::string_view text, std::size_t at);
// Appends the UTF-8 sequence of a code point (at most U+10FFFF).
void appendUtf8(std::string& out, std::uint32_t point);

// The code points a person cannot see, or that change how the text around
// them is shown: controls, the default-ignorable code points, the format
// characters (Cf), the line and paragraph separators, every space but
// U+0020, the Hangul fillers, the braille blank, the variation selectors
// and the tags. Each row is a range, first to last; the rows are in order.
struct InvisibleRange {
    std::uint32_t first;
    std::uint32_t last;
    std::string_view what;
};
inline constexpr std::array<InvisibleRange, 36> kInvisibleRanges{{
    {0x0000, 0x001F, "C0 controls"},
    {0x007F, 0x009F, "delete and the C1 controls"},
    {0x00A0, 0x00A0, "no-break space"},
    {0x00AD, 0x00AD, "soft hyphen"},
    {0x034F, 0x034F, "combining grapheme joiner"},
    {0x0600, 0x0605, "Arabic number signs"},
    {0x061C, 0x061C, "Arabic letter mark"},
    {0x06DD, 0x06DD, "Arabic end of ayah"},
    {0x070F, 0x070F, "Syriac abbreviation mark"},
    {0x0890, 0x0891, "Arabic pound and piastre marks above"},
    {0x08E2, 0x08E2, "Arabic disputed end of ayah"},
    {0x115F, 0x1160, "Hangul choseong and jungseong fillers"},
    {0x1680, 0x1680, "Ogham space mark"},
    {0x17B4, 0x17B5, "Khmer inherent vowels"},
    {0x180B, 0x180F, "Mongolian variation selectors and vowel separator"},
    {0x2000, 0x200A, "spaces of set widths"},
    {0x200B, 0x200F, "zero-width space and joiners, left-to-right and right-to-left marks"},
    {0x2028, 0x2029, "line and paragraph separators"},
    {0x202A, 0x202E, "direction embeddings, pop and overrides"},
    {0x202F, 0x202F, "narrow no-break space"},
    {0x205F, 0x205F, "medium mathematical space"},
    {0x2060, 0x206F, "word joiner, invisible operators, direction isolates, deprecated format controls"},
    {0x2800, 0x2800, "braille pattern blank"},
    {0x3000, 0x3000, "ideographic space"},
    {0x3164, 0x3164, "Hangul filler"},
    {0xFE00, 0xFE0F, "variation selectors"},
    {0xFEFF, 0xFEFF, "zero-width no-break space (byte order mark)"},
    {0xFFA0, 0xFFA0, "halfwidth Hangul filler"},
    {0xFFF0, 0xFFFB, "reserved default-ignorables and interlinear annotation controls"},
    {0xFFFE, 0xFFFF, "noncharacters"},
    {0x110BD, 0x110BD, "Kaithi number sign"},
    {0x110CD, 0x110CD, "Kaithi number sign above"},
    {0x13430, 0x1343F, "Egyptian hieroglyph format controls"},
    {0x1BCA0, 0x1BCA3, "shorthand format controls"},
    {0x1D173, 0x1D17A, "musical symbol format controls"},
    {0xE0000, 0xE0FFF, "tags, variation selectors supplement and reserved default-ignorables"},
}};
static_assert(
    [] {
        for (std::size_t i = 0; i < kInvisibleRanges.size(); ++i) {
            if (kInvisibleRanges[i].first > kInvisibleRanges[i].last) return false;
            if (i > 0 && kInvisibleRanges[i - 1].last >= kInvisibleRanges[i].first) return false;
        }
        return true;
    }(),
    "each invisible range runs forward and starts past the one before");

bool isInvisible(std::uint32_t point);

// Which characters visibleText names besides the invisible ones.
enum class Named {
    invisible,         // letters and signs beyond ASCII are shown as they are
    everyBeyondAscii,  // a flags text's: no character beyond ASCII is part of a code
};

// A text from outside (a patch's metadata, a flags box, a link) as a message
// shows it: each invisible character written as its code point, <U+202E>,
// each byte that is no UTF-8 as <0xE2>, so that nothing in it is hidden or
// turns the text around it. The one escaping of every such text shown.
std::string visibleText(std::string_view text, Named named = Named::invisible);

}  // namespace brimvale
