#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/game_options.h"

namespace brimvale {

// The lines the window keeps between runs: the input path, of the game's
// settings the flags text exactly as the flags box held it and the music
// switch (the seed and the colour are not kept), and a fourth line added
// later, the spoiler log switch (outside the flags code).
struct SettingsFile {
    std::string path;
    GameSettings game;
    bool spoiler = false;

    bool operator==(const SettingsFile&) const = default;
};

// What a settings file says, read with the window's load rules: line 1 is
// the path; line 2 the flags text when the file goes on after line 1 (else
// empty); then a whole number, blanks skipped, ticks music when it is not 0
// and the file goes on after it. The line after it, when it starts with a
// whole number other than 0, ticks the spoiler log; a file of three lines
// leaves it off. Missing
// parts stay at their defaults, so any content at all gives some settings.
SettingsFile parseSettings(std::string_view content);

// The text a save writes: four lines, each ended by a line end. The first
// three read the same under the three-line rules.
std::string formatSettings(const SettingsFile& settings);

// Reads the settings file; nothing when it cannot be read (not there yet, a
// folder in its place, no permission).
std::optional<SettingsFile> loadSettingsFile(const std::filesystem::path& file);

// Writes the settings file whole or not at all: into a temporary file in the
// same folder first, renamed over the old file once complete, so a failed
// save never leaves a half-written file in place of a good one. The folder
// is created when missing. Returns the reason on failure.
std::optional<std::string> saveSettingsFile(const std::filesystem::path& file, const SettingsFile& settings);

// The page keeps the same between visits in the browser's storage, the
// colour too and no path: one line of JSON,
// {"flags":TEXT,"music":BOOL,"spoiler":BOOL,"colour":INDEX}.
std::string pageStorageText(const GameSettings& game, bool spoiler);
// What the page's storage says: nothing unless it holds a flags text and
// the music switch; a spoiler switch that is not true leaves it off, and a
// colour that is not a place in the colour list gives -1 (none kept).
std::optional<SettingsFile> readPageStorage(std::string_view text);

}  // namespace brimvale
