#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/bps_patch.h"

namespace brimvale {

// A patch somebody sent, applied to the player's image: the output named as
// a generation names it, what the patch's metadata says, and whether this
// version makes the same game from those settings.
struct ReceivedPatch {
    enum class Verdict {
        refused,    // not applied: see message
        unchecked,  // applied; the metadata does not name all a generation needs
        verified,   // applied, and the same bytes as a generation with its settings
        differs,    // applied, but not what this version makes with its settings
    };
    Verdict verdict = Verdict::refused;
    std::string message;  // what happened, one sentence
    std::string check;    // what the check against a generation found (empty when refused)
    std::string outputName;
    std::vector<std::uint8_t> bytes;
    BpsPatchSettings settings;
    std::vector<std::string> hashSymbols;  // named by the metadata's seed and flags, top one first
};

// imageName and patchName are the names of the player's files (no folder).
// The output is named after the image with the metadata's seed and flags,
// as a generation names it; without them, after the patch.
ReceivedPatch applyReceivedPatch(std::span<const std::uint8_t> image, const std::string& imageName,
                                 std::span<const std::uint8_t> patch, const std::string& patchName);

}  // namespace brimvale
