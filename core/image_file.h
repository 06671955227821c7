#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/generation_error.h"

namespace brimvale {

// The only place where the generation touches the file system.

struct ImageFileRead {
    std::optional<std::vector<std::uint8_t>> bytes;
    std::string error;                       // why bytes is empty
    ErrorKind kind = ErrorKind::fileSystem;  // what kind of failure error is
};

// Reads a whole image file; the file is never opened for writing.
ImageFileRead readImageFile(const std::string& path);

// Writes bytes to a temporary file in the target folder and renames it into
// place once every byte is written and the file closed, so that a failed
// write never leaves a partial output. Returns the reason on failure.
std::optional<std::string> writeFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes);

// Why outputPath must not be written for inputPath, or nothing when it may:
// the output must lie in the input's own folder and must never be the input
// file itself (checked on the file system, so links and ".." cannot hide
// either).
std::optional<std::string> findOutputPathProblem(const std::string& inputPath, const std::string& outputPath);

// The generation's output: refused as findOutputPathProblem says, otherwise
// written as writeFileAtomically writes. Returns the reason on failure.
std::optional<std::string> writeOutputImage(const std::string& inputPath, const std::string& outputPath,
                                            const std::vector<std::uint8_t>& bytes);

// A text file the generation makes beside its output (the spoiler log):
// refused and written as writeOutputImage does. Returns the reason on failure.
std::optional<std::string> writeTextBesideOutput(const std::string& inputPath, const std::string& path,
                                                 std::string_view text);

// Larger inputs are refused before they are read: no cartridge comes near it.
inline constexpr std::uintmax_t kLargestImageFile = 16u * 1024u * 1024u;
// The reason such a file is refused.
std::string tooLargeReason(const std::string& path);

}  // namespace brimvale
