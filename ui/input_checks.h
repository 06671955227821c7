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

enum class SeedProblem { none, empty, notDigits, tooLarge };

struct ParsedSeed {
    std::optional<std::int64_t> value;
    SeedProblem problem = SeedProblem::none;
};

// Blanks around the seed are trimmed; what is left must be digits only, and
// its value at most 9223372036854775807. Leading zeros are allowed.
ParsedSeed parseSeed(std::string text);

}  // namespace brimvale
