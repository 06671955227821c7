#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/hex_text.h"
#include "core/visible_text.h"
#include "support/metadata_cases.h"

namespace brimvale {
namespace {

std::string utf8(std::uint32_t point) {
    std::string out;
    appendUtf8(out, point);
    return out;
}

// Each code point that hides or turns text is named, alone and between
// letters, whichever characters beyond ASCII are named besides; the first
// and last of every range of the table too.
TEST(VisibleText, NamesEveryHiddenCodePoint) {
    std::vector<std::uint32_t> points(test_support::kHiddenCodePoints.begin(), test_support::kHiddenCodePoints.end());
    for (const InvisibleRange& range : kInvisibleRanges) {
        points.push_back(range.first);
        points.push_back(range.last);
    }
    for (const std::uint32_t point : points) {
        const std::string name = "<U+" + hexText(point, HexStyle::plainUpper, 4) + ">";
        for (const Named named : {Named::invisible, Named::everyBeyondAscii}) {
            EXPECT_EQ(visibleText("a" + utf8(point) + "b", named), "a" + name + "b") << name;
        }
        EXPECT_TRUE(isInvisible(point)) << name;
    }
}

// What is seen as it is: printable ASCII, and letters and signs beyond it
// unless every such character is to be named; bytes that are no UTF-8
// named one by one.
TEST(VisibleText, ShowsTheRestAsItIs) {
    struct Case {
        std::string text;
        std::string invisibleNamed;
        std::string everyNamed;
    };
    const Case cases[] = {
        {"JYHGV 0/'\"<>&~", "JYHGV 0/'\"<>&~", "JYHGV 0/'\"<>&~"},
        {"caf\xC3\xA9 \xF0\x9F\x8D\x84", "caf\xC3\xA9 \xF0\x9F\x8D\x84", "caf<U+00E9> <U+1F344>"},
        // Just past a range: a letter, the Hangul letter after the fillers,
        // the braille dots after the blank.
        {"\xD8\x9D\xE1\x85\xA1\xE2\xA0\x81", "\xD8\x9D\xE1\x85\xA1\xE2\xA0\x81", "<U+061D><U+1161><U+2801>"},
        {"a\tb\x7F\n", "a<U+0009>b<U+007F><U+000A>", "a<U+0009>b<U+007F><U+000A>"},
        {"\xE2\x80", "<0xE2><0x80>", "<0xE2><0x80>"},                                  // cut short
        {"\xC0\xAF", "<0xC0><0xAF>", "<0xC0><0xAF>"},                                  // an overlong slash
        {"\xED\xA0\x80", "<0xED><0xA0><0x80>", "<0xED><0xA0><0x80>"},                  // a surrogate
        {"\xF4\x90\x80\x80", "<0xF4><0x90><0x80><0x80>", "<0xF4><0x90><0x80><0x80>"},  // past U+10FFFF
        {"\xFF"
         "A",
         "<0xFF>A", "<0xFF>A"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(visibleText(c.text), c.invisibleNamed);
        EXPECT_EQ(visibleText(c.text, Named::everyBeyondAscii), c.everyNamed);
    }
}

}  // namespace
}  // namespace brimvale
