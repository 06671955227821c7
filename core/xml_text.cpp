/*
 * Escapes text into XML character references and reads that form back. unescapeXml accepts only
 * what escapeXml(text, true) can write, and returns nothing for anything else. Both directions use
 * isControl, so the bytes one escapes are the bytes the other refuses raw. numericReference turns
 * the digits after "&#" into a code point, which is appended to the output as UTF-8.
 */
#include "core/xml_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <utility>

#include "core/visible_text.h"

namespace brimvale {

namespace {

bool isControl(char c) {
    const auto code = static_cast<unsigned char>(c);
    // Bytes 0x80 and above are not controls, so UTF-8 sequences pass through both functions
    // unchanged.
    return code < 0x20 || code == 0x7F;
}

// The character a numeric reference's digits ("39", "x27") name; nothing
// for NUL, a surrogate or past U+10FFFF.
std::optional<std::uint32_t> numericReference(std::string_view digits) {
    int base = 10;
    if (!digits.empty() && digits.front() == 'x') {
        base = 16;
        digits.remove_prefix(1);
    }
    std::uint32_t code = 0;
    const char* end = digits.data() + digits.size();
    // from_chars into an unsigned value rejects a sign and reports overflow instead of wrapping. A
    // number too large for 32 bits therefore fails here rather than becoming a smaller code.
    const auto [ptr, ec] = std::from_chars(digits.data(), end, code, base);
    if (digits.empty() || ec != std::errc() || ptr != end || code == 0 || code > 0x10FFFF ||
        (code >= 0xD800 && code <= 0xDFFF)) {
        return std::nullopt;
    }
    return code;
}

}  // namespace

std::string escapeXml(std::string_view text, bool controlsToo) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default:
                if (controlsToo && isControl(c)) {
                    // A tab (9) becomes "&#9;", which unescapeXml decodes again through
                    // numericReference.
                    out += "&#" + std::to_string(static_cast<unsigned char>(c)) + ";";
                } else {
                    out += c;
                }
        }
    }
    return out;
}

std::optional<std::string> unescapeXml(std::string_view text) {
    constexpr std::array<std::pair<std::string_view, char>, 5> kNamed{
        {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}}};
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        // A bare markup character or control byte cannot come from escapeXml with controlsToo, so
        // the whole text is refused.
        if (c == '<' || c == '>' || c == '"' || c == '\'' || isControl(c)) {
            return std::nullopt;
        }
        if (c != '&') {
            out += c;
            ++i;
            continue;
        }
        const std::size_t end = text.find(';', i);
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        // For "&#39;" at i=0, end=4 and name is "#39"; for "&amp;" it is "amp".
        const std::string_view name = text.substr(i + 1, end - i - 1);
        i = end + 1;
        if (!name.empty() && name.front() == '#') {
            const auto code = numericReference(name.substr(1));
            if (!code) {
                return std::nullopt;
            }
            appendUtf8(out, *code);
            continue;
        }
        const auto named =
            std::find_if(kNamed.begin(), kNamed.end(), [name](const auto& row) { return row.first == name; });
        if (named == kNamed.end()) {
            return std::nullopt;
        }
        out += named->second;
    }
    return out;
}

}  // namespace brimvale
