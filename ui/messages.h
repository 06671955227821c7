/*
 * Holds the fixed texts of the generate command as string_view constants, and success, which
 * builds the message that names the output file.
 */
#pragma once

#include <string>
#include <string_view>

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
inline constexpr std::string_view kUnexpectedError =
    "An unexpected error occurred.  Please try again later.";

// The path is put between the fixed words as given, without quotes.
inline std::string success(const std::string& outputPath) {
    return "The output file " + outputPath + " has successfully been created!";
}

}  // namespace brimvale::messages
