#pragma once

#include <string>
#include <string_view>

#include "core/generation_error.h"

namespace brimvale::messages {

// The texts of the generate command, as the player reads them.
inline constexpr std::string_view kCaption = "Brimvale Randomizer";
inline constexpr std::string_view kSettingsCaption = "BrimvaleRandomizer";
inline constexpr std::string_view kSelectFile = "Please select a file.";
inline constexpr std::string_view kOnlyNesFiles =
    "Error:  The Randomizer can currently only patch .nes files.  Please unzip your file (or "
    "select a valid .nes file) and try again.";
inline constexpr std::string_view kSettingsWriteError = "Error writing save file.";
inline constexpr std::string_view kBadSeed =
    "Error!  Please make sure the seed is an integer with no leading or trailing spaces.";
// The reason under kBadSeed for a seed past the largest.
inline constexpr std::string_view kSeedTooLarge = "The seed must not be larger than 9223372036854775807.";
inline constexpr std::string_view kBadFlags =
    "Error!  The flags may not contain a slash, a backslash or a control character.  Please enter the "
    "flags code again.";
inline constexpr std::string_view kUnexpectedError = "An unexpected error occurred.  Please try again later.";

// Shown after the success message's text when the spoiler log could not be
// written; the image itself was written.
inline constexpr std::string_view kSpoilerWriteError = "The spoiler log could not be written.";

// The offer to open the spoiler's maps after a generation with the spoiler
// box ticked (the file's path below it), and what is said when no browser
// opens it.
inline constexpr std::string_view kOpenSpoilerMaps = "Open the spoiler's world maps in your web browser?";
inline constexpr std::string_view kSpoilerMapsNotOpened =
    "The spoiler's world maps could not be opened in a web browser.  You can open this file yourself:";

// Before each file of a game whose companion file (patch, spoiler) failed:
// the files that are on disk, then those that are not.
inline constexpr std::string_view kKeptFile = "Kept: ";
inline constexpr std::string_view kNotWrittenFile = "Not written: ";

// Beside the hash after a game is made: the fewest levels each world needs
// (its way through, read from the game made), or that none was found.
inline constexpr std::string_view kFewestLevels = "Fewest levels";
inline constexpr std::string_view kNoWayFound = "none found";
inline constexpr std::string_view kNoWayFoundAnywhere = "no way through was found on this image";

inline std::string success(const std::string& outputPath) {
    return "The output file " + outputPath + " has successfully been created!";
}

// The detail under the message of a failed generation: what kind of failure
// it was, then the generator's reason.
inline std::string failureDetail(ErrorKind kind, const std::string& reason) {
    std::string_view heading;
    switch (kind) {
        case ErrorKind::imageRefused: heading = "The file is not a game image the randomizer can work on."; break;
        case ErrorKind::fileSystem: heading = "A file could not be read or written."; break;
        case ErrorKind::internal:
            heading = "The randomizer met an internal fault; please report it with the seed and flags.";
            break;
    }
    return reason.empty() ? std::string(heading) : std::string(heading) + "\n" + reason;
}

}  // namespace brimvale::messages
