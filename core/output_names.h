#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace brimvale {

// The one rule every file name a generation makes follows: a name cut before
// its last "." (kept whole when it has none), then a suffix.
std::string withSuffixForEnding(std::string_view name, std::string_view suffix);

// The output path: the input path cut before its last ".", then "_", the
// seed, "_", the flags text and ".nes".
std::string outputPathFor(std::string_view fileName, std::int64_t seed, std::string_view flags);

// A file beside an output image: the output path with ending in place of its
// ".nes" (".bps", ".spoiler.txt"...). An output path not ending in ".nes"
// keeps its whole name before the ending.
std::string companionPathFor(std::string_view outputPath, std::string_view ending);

// The patch's path: the output path with ".bps" in place of its ".nes".
inline std::string patchPathFor(std::string_view outputPath) { return companionPathFor(outputPath, ".bps"); }

}  // namespace brimvale
