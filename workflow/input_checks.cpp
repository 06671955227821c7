/*
 * Checks what the player typed before a generation: the input path by its length and ending, the
 * flags text by its characters, and the seed by trimming it and reading it as a decimal that fits
 * std::int64_t. Each check returns a problem value, and pathMessage or seedProblemReason turns
 * that value into the text shown, which is empty for none.
 */
#include "workflow/input_checks.h"

#include <limits>

#include "workflow/blank_text.h"
#include "workflow/messages.h"

namespace brimvale {

PathProblem checkInputPath(const std::string& path) {
    // Below four characters there is no room for ".nes", so such a path counts as no file at all.
    // This test also keeps size() - 4 from wrapping around, which would make compare throw
    // std::out_of_range.
    if (path.size() < 4) {
        return PathProblem::noFile;
    }
    // The compare is case-sensitive, so "GAME.NES" is reported as notNesFile.
    if (path.compare(path.size() - 4, 4, ".nes") != 0) {
        return PathProblem::notNesFile;
    }
    return PathProblem::none;
}

std::string_view pathMessage(PathProblem problem) {
    switch (problem) {
        case PathProblem::noFile: return messages::kSelectFile;
        case PathProblem::notNesFile: return messages::kOnlyNesFiles;
        case PathProblem::none: break;
    }
    return {};
}

bool isUsableFlagsText(std::string_view flags) {
    for (const char c : flags) {
        const auto code = static_cast<unsigned char>(c);
        // Below 0x20 covers NUL, tab and newline, and 0x7F is DEL. Bytes of 0x80 and above pass,
        // so UTF-8 letters are kept.
        if (c == '/' || c == '\\' || code < 0x20 || code == 0x7F) {
            return false;
        }
    }
    return true;
}

ParsedSeed parseSeed(std::string text) {
    while (!text.empty() && isBlank(text.front())) {
        text.erase(text.begin());
    }
    while (!text.empty() && isBlank(text.back())) {
        text.pop_back();
    }
    if (text.empty()) {
        return {std::nullopt, SeedProblem::empty};
    }
    // kLargest is 9223372036854775807, the int64 maximum held as unsigned.
    constexpr auto kLargest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    std::uint64_t value = 0;
    bool tooLarge = false;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return {std::nullopt, SeedProblem::notDigits};
        }
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // This test holds exactly when value * 10 + digit would pass kLargest. With value
        // 922337203685477580, digit 7 gives a limit of 922337203685477580 and is taken, giving the
        // maximum. Digit 8 gives a limit of 922337203685477579 and is too large.
        if (value > (kLargest - digit) / 10) {
            tooLarge = true;  // keep looking: a stray letter is the plainer problem
        } else if (!tooLarge) {
            value = value * 10 + digit;
        }
    }
    if (tooLarge) {
        return {std::nullopt, SeedProblem::tooLarge};
    }
    // value never passes kLargest here, so the cast keeps it unchanged.
    return {static_cast<std::int64_t>(value), SeedProblem::none};
}

std::string_view seedProblemReason(SeedProblem problem) {
    switch (problem) {
        case SeedProblem::empty: return "The seed is empty.";
        case SeedProblem::notDigits: return "A seed is digits only: no sign, point, letter or inner blank.";
        case SeedProblem::tooLarge: return messages::kSeedTooLarge;
        case SeedProblem::none: break;
    }
    return {};
}

}  // namespace brimvale
