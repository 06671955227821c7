#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace brimvale {

// The preset (index into kPresets) a typed name names: letters in either
// case, and a blank, "-" or "_" alike between words, so that "levels-only"
// and "Levels only" name the same one. Nothing for any other name.
std::optional<std::size_t> findPreset(std::string_view typed);

// The preset (index into kPresets) whose code a flags text is, exactly;
// nothing for any other text.
std::optional<std::size_t> presetOfCode(std::string_view flags);

// Why a typed name is no preset, naming every preset.
std::string unknownPresetMessage(std::string_view typed);

// The flags code to run with when a preset is named by name and a code may
// also be typed: the preset's code, also when the typed code is read (as the
// flags box reads it) as that same code. When the name is no preset or the
// two name different codes, nothing and the reason.
struct PresetFlags {
    std::optional<std::string> flags;
    std::string problem;
};
PresetFlags presetFlags(std::string_view presetName, const std::optional<std::string>& typedFlags);

}  // namespace brimvale
