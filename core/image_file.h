#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brimvale {

// The only place where the generation touches the file system.

struct ImageFileRead {
    std::optional<std::vector<std::uint8_t>> bytes;
    std::string error;  // why bytes is empty
};

// Reads a whole image file; the file is never opened for writing.
ImageFileRead readImageFile(const std::string& path);

// Writes bytes to a temporary file in the target folder and renames it into
// place once every byte is written and the file closed, so that a failed
// write never leaves a partial output. Returns the reason on failure.
std::optional<std::string> writeFileAtomically(const std::string& path,
                                                    const std::vector<std::uint8_t>& bytes);

// Larger inputs are refused before they are read: no cartridge comes near it.
inline constexpr std::uintmax_t kLargestImageFile = 16u * 1024u * 1024u;
// The reason such a file is refused.
std::string tooLargeReason(const std::string& path);

}  // namespace brimvale
