#pragma once

#include <filesystem>
#include <optional>

namespace brimvale {

// The per-user folder that holds the settings file and the debug log:
// BrimvaleRandomizer inside $XDG_CONFIG_HOME, or inside ~/.config. Nothing
// when neither can be found.
std::optional<std::filesystem::path> defaultConfigFolder();

inline constexpr const char* kConfigFolderName = "BrimvaleRandomizer";
inline constexpr const char* kSettingsFileName = "randomizerSettings.txt";
inline constexpr const char* kDebugLogFileName = "mOutput.txt";

}  // namespace brimvale
