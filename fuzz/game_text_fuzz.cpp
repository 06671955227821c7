// stringToGameText on any bytes, with the row widths the game uses (15, 20,
// 100) and odd ones: it never fails, writes only game codes, and a box-layout
// text of printable characters fills whole rows; the size and appending forms
// agree with it.
#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "steps/text/game_text.h"

namespace {

constexpr std::array<int, 16> kRowLengths{15, 20, 100, 1, 2, 3, 5, 7, 13, 99, 101, 255, 0, -1, INT_MAX, INT_MIN};

bool printable(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ' ' || c == '!' || c == '?' || c == '\'' ||
           c == ',' || c == '.';
}

bool gameCode(std::uint8_t b) {
    return (b >= 0xB0 && b <= 0xDF) || b == 0x81 || b == 0x88 || b == 0x8C || b == 0x8F || b == 0xFE || b == 0xEA ||
           b == 0xEB || b == 0xAB || b == 0x9A || b == 0xE9 || b == 0x00;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > 4096) {
        return 0;
    }
    const int rowLength = kRowLengths[data[0] % kRowLengths.size()];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string copy = text;
    const auto out = brimvale::stringToGameText(text, rowLength);
    FUZZ_CHECK(text == copy);  // the caller's text is never changed
    FUZZ_CHECK(std::all_of(out.begin(), out.end(), gameCode));

    const bool box = rowLength < brimvale::kStreamLayoutWidth;
    if (!box) {
        // Stream layout: one byte per printable character and at most one
        // break per row.
        const auto breaks = static_cast<std::size_t>(std::count(out.begin(), out.end(), 0));
        const auto rows = static_cast<std::size_t>(std::count(copy.begin(), copy.end(), '#')) + 1;
        FUZZ_CHECK(breaks <= rows);
        FUZZ_CHECK(out.size() - breaks == static_cast<std::size_t>(std::count_if(copy.begin(), copy.end(), printable)));
    } else if (rowLength >= 1) {
        FUZZ_CHECK(std::count(out.begin(), out.end(), 0) == 0);
        const bool allPrintable =
            std::all_of(copy.begin(), copy.end(), [](char c) { return printable(c) || c == '#'; });
        if (allPrintable) {
            FUZZ_CHECK(out.size() % static_cast<std::size_t>(rowLength) == 0);
            FUZZ_CHECK(!out.empty());
        }
    }
    // Encoding twice gives the same bytes; measuring gives their number.
    FUZZ_CHECK(brimvale::stringToGameText(copy, rowLength) == out);
    FUZZ_CHECK(brimvale::gameTextSize(copy, rowLength) == out.size());
    // Row breaks given apart are the same as row breaks at the end of the text.
    const std::size_t breaks = data[0] % 4;
    std::vector<std::uint8_t> appended{0x42};
    brimvale::appendGameText(appended, copy, rowLength, breaks);
    FUZZ_CHECK(appended.front() == 0x42);
    FUZZ_CHECK(std::vector<std::uint8_t>(appended.begin() + 1, appended.end()) ==
               brimvale::stringToGameText(copy + std::string(breaks, '#'), rowLength));
    FUZZ_CHECK(brimvale::gameTextSize(copy, rowLength, breaks) == appended.size() - 1);
    return 0;
}
