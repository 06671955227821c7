#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brimvale {

enum class PathProblem { none, noFile, notNesFile };

// An empty path or one under four characters names no file; a path must end
// in lower-case ".nes".
PathProblem checkInputPath(const std::string& path);
// The message the player is shown for a path problem (empty for none).
std::string_view pathMessage(PathProblem problem);

// The flags text goes into the output name as it stands, so it must be able
// to be part of one file name: a slash, a backslash or a control character (NUL
// included) would let it name another folder, or another file, even the
// input. Every other text is fine, blanks, lower case and "!" included.
bool isUsableFlagsText(std::string_view flags);

enum class SeedProblem { none, empty, notDigits, tooLarge };

struct ParsedSeed {
    std::optional<std::int64_t> value;
    SeedProblem problem = SeedProblem::none;
};

// Blanks around the seed are trimmed; what is left must be digits only, and
// its value at most 9223372036854775807. Leading zeros are allowed.
ParsedSeed parseSeed(std::string text);

// Why a seed text is no seed, as the reason under the seed's message.
std::string_view seedProblemReason(SeedProblem problem);

}  // namespace brimvale
