#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "generator/generation_record.h"

namespace brimvale {

// The version of the spoiler's JSON document; raised whenever a key changes
// its meaning or goes away (new keys may be added without raising it).
inline constexpr int kSpoilerJsonVersion = 5;

// The spoiler log for people: the hash and the settings at the top, then a
// section per world and one for the whole game, in short aligned lines.
std::string spoilerText(const GenerationRecord& record);

// The same record for tools: one JSON document (its shape: docs/user-guide.md,
// "The JSON file", and docs/spoiler.schema.json).
std::string spoilerJson(const GenerationRecord& record);

// A world's way through in words, as every spoiler file tells it.
struct RouteWords {
    bool found = false;
    // "5 levels, then the castle: 1-1, 1-2, 1-Fortress, 1-5, 1-6", or why
    // no way was found on this image.
    std::string summary;
    std::vector<std::string> stops;  // the name of each level won, in order
    std::string aids;                // how the bridges were turned; empty when nothing was spent
};
// Worlds 1 to 8 (index 0 is World 1); nothing when the record holds no
// routes (a game not made).
std::optional<std::array<RouteWords, 8>> routeWords(const GenerationRecord& record, const PlayedGame& game);

// A JSON string literal of text, quotes included: quote, backslash and every
// control character escaped; UTF-8 passes as it is, and a byte that is not
// valid UTF-8 becomes U+FFFD, so the document always parses.
std::string jsonString(std::string_view text);

}  // namespace brimvale
