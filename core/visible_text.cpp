/*
 * Decodes and encodes UTF-8 strictly, and builds visibleText on that. utf8At reads one sequence,
 * isInvisible looks its code point up in the ordered range table, and visibleText walks a text,
 * either copying each sequence or writing an escape.
 */
#include "core/visible_text.h"

#include <algorithm>
#include <array>

#include "core/hex_text.h"

namespace brimvale {

Utf8Char utf8At(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return {1, lead};
    // Leads 0x80 to 0xC1 (continuation bytes and overlong two-byte forms) and leads from 0xF5 up
    // give size 0. The caller must keep at inside text.
    const std::size_t size = lead >= 0xF5 ? 0 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (size == 0 || at + size > text.size()) return {};
    // 0x7F >> size keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four.
    std::uint32_t point = lead & (0x7Fu >> size);
    for (std::size_t k = 1; k < size; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80) return {};
        point = point << 6 | (next & 0x3Fu);
    }
    // Overlong forms decode below their length's smallest point and are refused: E0 80 80 gives 0,
    // which is under 0x800.
    constexpr std::array<std::uint32_t, 5> kSmallest{0, 0, 0x80, 0x800, 0x10000};
    if (point < kSmallest[size] || point > 0x10FFFF || (point >= 0xD800 && point < 0xE000)) return {};
    return {size, point};
}

void appendUtf8(std::string& out, std::uint32_t point) {
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

bool isInvisible(std::uint32_t point) {
    // Finds the first row whose last is at least point. Since the rows are ordered and disjoint,
    // point is inside that row only if first <= point; 0x2065 lands in 0x2060 to 0x206F.
    const auto row = std::lower_bound(kInvisibleRanges.begin(), kInvisibleRanges.end(), point,
                                      [](const InvisibleRange& range, std::uint32_t p) { return range.last < p; });
    return row != kInvisibleRanges.end() && row->first <= point;
}

std::string visibleText(std::string_view text, Named named) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Char c = utf8At(text, i);
        if (c.size == 0) {
            // Only the one bad byte is escaped and skipped, so decoding resumes at the next byte.
            out += "<0x" + hexText(static_cast<unsigned char>(text[i]), HexStyle::plainUpper, 2) + ">";
            ++i;
            continue;
        }
        if (isInvisible(c.point) || (named == Named::everyBeyondAscii && c.point >= 0x80)) {
            out += "<U+" + hexText(c.point, HexStyle::plainUpper, 4) + ">";
        } else {
            out.append(text.substr(i, c.size));
        }
        i += c.size;
    }
    return out;
}

}  // namespace brimvale
