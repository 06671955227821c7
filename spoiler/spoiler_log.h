#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "generator/generation_record.h"

namespace brimvale {

// The version of the spoiler's JSON document; raised whenever a key changes
// its meaning or goes away (new keys may be added without raising it).
inline constexpr int kSpoilerJsonVersion = 4;

// The spoiler log for people: the hash and the settings at the top, then a
// section per world and one for the whole game, in short aligned lines.
std::string spoilerText(const GenerationRecord& record);

// The same record for tools: one JSON document (its shape: docs/user-guide.md,
// "The JSON file", and docs/spoiler.schema.json).
std::string spoilerJson(const GenerationRecord& record);

// A JSON string literal of text, quotes included: quote, backslash and every
// control character escaped; UTF-8 passes as it is, and a byte that is not
// valid UTF-8 becomes U+FFFD, so the document always parses.
std::string jsonString(std::string_view text);

}  // namespace brimvale
