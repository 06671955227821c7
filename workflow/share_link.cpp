/*
 * Builds and reads the query links that carry a game's settings to the page. shareLink writes the
 * seed, flags, music, colour, generator version and a hash of seed and flags, and shareLinkProblem
 * says when such a link would not read back as the same game. readShareQuery walks a query's
 * pairs, decoding each and matching keys in any letter case against kLinkKeys, keeping the first
 * of a repeated key. It gathers a note for each value it leaves out, then adds notes on the link's
 * version and on a hash that does not match.
 */
#include "workflow/share_link.h"

#include <algorithm>
#include <array>
#include <limits>

#include "core/hex_text.h"
#include "core/version.h"
#include "core/visible_text.h"
#include "steps/patches/hash_symbols.h"
#include "workflow/colour_list.h"
#include "workflow/flags_code.h"
#include "workflow/flags_notes.h"
#include "workflow/input_checks.h"

#ifndef BRIMVALE_PAGE_URL
#define BRIMVALE_PAGE_URL ""
#endif

namespace brimvale {

namespace {

// Keeps letters, digits and - . _ ~ as they are and writes every other byte as '%' and hexText's
// two upper-case hex digits of it; the unsigned cast gives bytes above 127 their 128..255 value,
// not a negative one.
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

// The keys a link is read by, as a link writes them; "color" is read as
// "colour".
constexpr std::array<std::string_view, 6> kLinkKeys{"seed", "flags", "music", "colour", "version", "hash"};

// Lower-cases ASCII only and passes other bytes through, so a key with non-ASCII letters never
// matches one of kLinkKeys.
std::string lowerCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// The hash of a game's settings, as a link carries it: the six symbols' names.
std::string hashOf(std::int64_t seed, const std::string& flags) { return patches::hashSymbolLine(seed, flags); }

}  // namespace

std::string_view pageAddress() { return BRIMVALE_PAGE_URL; }

std::string linkOfOtherVersionNote(int generator) {
    return "This link was made for generator version " + std::to_string(generator) + "; this is version " +
           std::to_string(kGeneratorVersion) +
           ", which may make another game of the same settings. Ask whoever sent it for the patch (the .bps "
           "file gives the very game), or generate with a release of generator version " +
           std::to_string(generator) + ".";
}

std::string linkHashNote(std::string_view linkHash, std::string_view hash) {
    return "The link's hash \"" + visibleText(linkHash, Named::everyBeyondAscii) +
           "\" is not the one this version gives its seed and flags (" + std::string(hash) +
           "): the link was changed, or made by another program. Ask whoever sent it for the patch.";
}

std::string shareLink(std::string_view address, const GameSettings& settings) {
    // A seed that does not parse would become 0 here, but shareLinkProblem refuses such a seed.
    // The hash is taken of the same number and flags text the link carries.
    const std::int64_t seed = parseSeed(settings.seed).value.value_or(0);
    return std::string(address) + "?seed=" + std::to_string(seed) + "&flags=" + percentEncoded(settings.flags) +
           "&music=" + (settings.music ? "1" : "0") + "&colour=" + std::to_string(settings.colour) +
           "&version=" + std::to_string(kGeneratorVersion) + "&hash=" + percentEncoded(hashOf(seed, settings.flags));
}

std::string shareLinkProblem(const GameSettings& settings) {
    // The checks run in this order and the first failing one is the reason given. The last one
    // makes sure the flags text is exactly the code it reads as, so readShareQuery would not put
    // another code in its place.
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

LinkReading readShareQuery(std::string_view query) {
    LinkReading read;
    if (!query.empty() && query.front() == '?') {
        query.remove_prefix(1);
    }
    // One slot for each entry of kLinkKeys, in the same order, marking the keys already seen;
    // "color" shares the slot of "colour".
    std::array<bool, kLinkKeys.size()> seen{};
    std::optional<std::string> hash;
    bool versionGiven = false;
    while (!query.empty()) {
        // The query is split on '&' and then on the first '=' before decoding, so an encoded '&'
        // or '=' (%26, %3D) stays inside its value; a pair with no '=' gives an empty value.
        const std::size_t end = query.find('&');
        const std::string_view pair = query.substr(0, end);
        query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
        const std::size_t equals = pair.find('=');
        const std::string given = percentDecoded(pair.substr(0, equals));
        const std::string value =
            equals == std::string_view::npos ? std::string() : percentDecoded(pair.substr(equals + 1));
        std::string key = lowerCase(given);
        if (key == "color") key = "colour";
        const auto known = std::find(kLinkKeys.begin(), kLinkKeys.end(), key);
        // Unknown keys are skipped before any note, so they get neither a case note nor a repeat
        // note.
        if (known == kLinkKeys.end()) {
            continue;
        }
        if (given != lowerCase(given)) {
            read.notes.push_back("The link's key \"" + visibleText(given, Named::everyBeyondAscii) + "\" was read as \"" + key + "\".");
        }
        bool& once = seen[static_cast<std::size_t>(known - kLinkKeys.begin())];
        // The slot is marked before the value is checked, so a repeat is left out even when the
        // first value was unusable: "seed=x&seed=5" keeps no seed.
        if (once) {
            read.notes.push_back("The link names the " + key + " more than once: the first counts, so \"" +
                                 visibleText(value, Named::everyBeyondAscii) + "\" was left out.");
            continue;
        }
        once = true;
        if (key == "seed") {
            if (const ParsedSeed parsed = parseSeed(value); parsed.value) {
                read.settings.seed = std::to_string(*parsed.value);
                read.named.seed = true;
            } else {
                read.seedNote = leftOut(key, value, kSeedRule);
            }
        } else if (key == "flags") {
            if (!value.empty() && isUsableFlagsText(value)) {
                const FlagsReading reading = readFlagsText(value);
                // settings.flags takes the code the text is read as, not the text typed;
                // flagsAdvice says when the two differ.
                read.settings.flags = reading.code;
                read.named.flags = true;
                read.flagsAdvice = flagsAdvice(value, reading.code);
                if (!read.flagsAdvice.note.empty()) read.flagsAdvice.note.insert(0, "In the link, ");
            } else {
                read.notes.push_back(leftOut(key, value, "Flags are a code of digits and capital letters"));
            }
        } else if (key == "music") {
            // Only these four exact spellings are read, in this letter case: "True" or "on" is
            // left out with a note.
            if (value == "1" || value == "true" || value == "0" || value == "false") {
                read.settings.music = value == "1" || value == "true";
                read.named.music = true;
            } else {
                read.notes.push_back(leftOut(key, value, "Music is 1 (on) or 0 (off)"));
            }
        } else if (key == "colour") {
            if (const auto index = colourIndex(value)) {
                read.settings.colour = *index;
                read.named.colour = true;
            } else {
                read.notes.push_back(leftOut(key, value, "A colour is a number from 0 to 10 or its name"));
            }
        } else if (key == "version") {
            // This is set even when the value is unusable, so a bad version gets its own note and
            // not kLinkWithoutVersion.
            versionGiven = true;
            if (const ParsedSeed parsed = parseSeed(value);
                parsed.value && *parsed.value <= std::numeric_limits<int>::max()) {
                read.generator = static_cast<int>(*parsed.value);
            } else {
                read.notes.push_back(leftOut(key, value, "A generator version is a whole number"));
            }
        } else {
            // The only key left is "hash". Its decoded value is kept as it is and compared once
            // the seed and flags are known.
            hash = value;
        }
    }
    // Only the four game settings count here, so a link holding nothing but a version or hash gets
    // no missing-version note.
    const bool namesAGame = read.named.seed || read.named.flags || read.named.music || read.named.colour;
    if (read.generator && *read.generator != kGeneratorVersion) {
        read.notes.push_back(linkOfOtherVersionNote(*read.generator));
    } else if (!versionGiven && namesAGame) {
        read.notes.emplace_back(kLinkWithoutVersion);
    }
    // A hash is checked where this generator is the link's own (or the link
    // names none): another generator's settings are said to be so above.
    if (hash && read.named.seed && read.named.flags && (!read.generator || *read.generator == kGeneratorVersion)) {
        // When named.seed is true, read.settings.seed was written from a parsed value, so it
        // parses again here. The hash is taken of the flags code, not the text typed.
        const std::string expected = hashOf(*parseSeed(read.settings.seed).value, read.settings.flags);
        if (*hash != expected) read.notes.push_back(linkHashNote(*hash, expected));
    }
    return read;
}

}  // namespace brimvale
