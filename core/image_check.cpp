/*
 * Decides whether a loaded image has the shape the generation needs, before any step runs.
 * findImageShapeProblem runs four checks in a fixed order and returns the first refusal text, or
 * nothing when all pass; each check is a plain function of the image with no shared state.
 */
#include "core/image_check.h"

#include <array>

#include "core/world_tables.h"

namespace brimvale {

namespace {

std::optional<std::string> findSizeProblem(const RomImage& image) {
    if (image.size() == 0) {
        return "The file is empty.";
    }
    // Any file shorter than kMinimumImageSize is refused; with that size at 0x3E970, a 1000-byte
    // file reads "holds 1000 bytes ... (at least 256368 are needed)".
    if (image.size() < kMinimumImageSize) {
        return "The file holds " + std::to_string(image.size()) +
               " bytes, too few for a Super Mario Bros. 3 image (at least " + std::to_string(kMinimumImageSize) +
               " are needed).";
    }
    return std::nullopt;
}

// A zip archive renamed .nes is a common mistake besides a headerless dump;
// it gets its own advice whatever its size.
std::optional<std::string> findZipProblem(const RomImage& image) {
    constexpr std::array<std::uint8_t, 4> kZipSignature{'P', 'K', 0x03, 0x04};
    // This check runs before the size check, so room for the signature is tested first; a file
    // shorter than four bytes is passed on to the size check rather than read out of range.
    if (!image.contains(0, static_cast<std::int64_t>(kZipSignature.size()))) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < kZipSignature.size(); ++i) {
        if (image.byte(static_cast<std::int64_t>(i)) != kZipSignature[i]) {
            return std::nullopt;
        }
    }
    return std::string(
        "The file is a zip archive, not a game image: please unzip it and "
        "select the .nes file inside.");
}

std::optional<std::string> findHeaderProblem(const RomImage& image) {
    constexpr std::array<std::uint8_t, 4> kSignature{'N', 'E', 'S', 0x1A};
    // Bytes 0 to 3 are read without a range test because the size check before this one has
    // already refused any image shorter than kMinimumImageSize.
    for (std::size_t i = 0; i < kSignature.size(); ++i) {
        if (image.byte(static_cast<std::int64_t>(i)) != kSignature[i]) {
            return std::string(
                "The file has no iNES header (it should start with \"NES\" and "
                "0x1A). Headerless dumps are not supported: please use the .nes "
                "image with its 16-byte header.");
        }
    }
    return std::nullopt;
}

std::optional<std::string> findWorldCountProblem(const RomImage& image) {
    // Only worlds 1 to 7 are counted, each against kWorldEntryCounts at index world - 1; the first
    // world whose count differs is the one reported.
    for (int world = 1; world <= 7; ++world) {
        const int count = worldEntryCount(image, world);
        const int expected = kWorldEntryCounts[static_cast<std::size_t>(world - 1)];
        if (count != expected) {
            return "The level table of World " + std::to_string(world) + " holds " + std::to_string(count) +
                   " entries instead of " + std::to_string(expected) +
                   ": this is not an unmodified Super Mario Bros. 3 image.";
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> findImageShapeProblem(const RomImage& image) {
    using Check = std::optional<std::string> (*)(const RomImage&);
    constexpr std::array<Check, 4> kChecks{findZipProblem, findSizeProblem, findHeaderProblem, findWorldCountProblem};
    for (const Check check : kChecks) {
        if (auto problem = check(image)) {
            return problem;
        }
    }
    return std::nullopt;
}

}  // namespace brimvale
