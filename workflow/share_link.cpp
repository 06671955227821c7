#include "workflow/share_link.h"

#include "core/hex_text.h"
#include "core/visible_text.h"
#include "workflow/colour_list.h"
#include "workflow/flags_code.h"
#include "workflow/flags_notes.h"
#include "workflow/input_checks.h"

#ifndef BRIMVALE_PAGE_URL
#define BRIMVALE_PAGE_URL ""
#endif

namespace brimvale {

namespace {

std::string percentEncoded(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += c;
        } else {
            out += '%' + hexText(u, HexStyle::plainUpper, 2);
        }
    }
    return out;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A query value as the browser sends it: "+" a blank, "%XX" a byte; a
// broken escape stays as it is.
std::string percentDecoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string leftOut(std::string_view key, const std::string& value, std::string_view why) {
    return std::string(why) + ", so the link's " + std::string(key) + " \"" +
           visibleText(value, Named::everyBeyondAscii) + "\" was left out.";
}

constexpr std::string_view kSeedRule = "A seed is a whole number from 0 to 9223372036854775807";

}  // namespace

std::string_view pageAddress() { return BRIMVALE_PAGE_URL; }

std::string shareLink(std::string_view address, const SharedSettings& settings) {
    return std::string(address) + "?seed=" + percentEncoded(settings.seed) +
           "&flags=" + percentEncoded(settings.flags) + "&music=" + (settings.music ? "1" : "0") +
           "&colour=" + std::to_string(settings.colour);
}

std::string shareLinkProblem(const SharedSettings& settings) {
    if (!parseSeed(settings.seed).value) {
        return std::string(kSeedRule) + ": there is no link for the seed \"" +
               visibleText(settings.seed, Named::everyBeyondAscii) + "\".";
    }
    if (!isUsableFlagsText(settings.flags)) {
        return "The flags may not hold a slash, a backslash or a control character: there is no link for them.";
    }
    if (!readFlagsText(settings.flags).canonical) {
        return "The link would be read as another game: " + readAsNote(settings.flags, settings.flags);
    }
    return {};
}

ReadLink readShareQuery(std::string_view query) {
    ReadLink read;
    if (!query.empty() && query.front() == '?') {
        query.remove_prefix(1);
    }
    while (!query.empty()) {
        const std::size_t end = query.find('&');
        const std::string_view pair = query.substr(0, end);
        query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
        const std::size_t equals = pair.find('=');
        const std::string key = percentDecoded(pair.substr(0, equals));
        const std::string value =
            equals == std::string_view::npos ? std::string() : percentDecoded(pair.substr(equals + 1));
        if (key == "seed") {
            if (const ParsedSeed parsed = parseSeed(value); parsed.value) {
                read.seed = std::to_string(*parsed.value);
                read.seedNote.clear();
            } else {
                read.seed.reset();
                read.seedNote = leftOut(key, value, kSeedRule);
            }
        } else if (key == "flags") {
            if (!value.empty() && isUsableFlagsText(value)) {
                const FlagsReading reading = readFlagsText(value);
                read.flags = reading.code;
                read.flagsNote = reading.canonical ? std::string() : "In the link, " + readAsNote(value, value);
                read.intendedFlags = reading.canonical ? std::string() : reading.intended;
            } else {
                read.flags.reset();  // as for the seed, the last one counts
                read.flagsNote.clear();
                read.intendedFlags.clear();
                read.notes.push_back(leftOut(key, value, "Flags are a code of digits and capital letters"));
            }
        } else if (key == "music") {
            if (value == "1" || value == "true") {
                read.music = true;
            } else if (value == "0" || value == "false") {
                read.music = false;
            } else {
                read.notes.push_back(leftOut(key, value, "Music is 1 (on) or 0 (off)"));
            }
        } else if (key == "colour" || key == "color") {
            if (const auto index = colourIndex(value)) {
                read.colour = *index;
            } else {
                read.notes.push_back(leftOut(key, value, "A colour is a number from 0 to 10 or its name"));
            }
        }
    }
    return read;
}

}  // namespace brimvale
