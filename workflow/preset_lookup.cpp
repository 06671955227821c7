/*
 * Maps preset names and flags codes to indexes into kPresets, whose codes sit at the same index in
 * kPresetCodes. Names are compared after folding, and codes exactly. presetFlags joins a preset
 * name with an optional typed code: it reads the typed code through FlagsCode and accepts it only
 * when it reads as the preset's code.
 */
#include "workflow/preset_lookup.h"

#include "core/game_options.h"
#include "workflow/flags_code.h"

namespace brimvale {

namespace {

// A name as findPreset compares it: lower case, word breaks as one blank,
// none at either end.
std::string folded(std::string_view name) {
    std::string out;
    bool gap = false;
    for (const char c : name) {
        // Blank, tab, "-" and "_" all count as word breaks. A run of them becomes one blank, and
        // breaks before the first letter never set gap. A trailing break is dropped because
        // nothing follows it, so "  Levels--only_" folds to "levels only".
        if (c == ' ' || c == '-' || c == '_' || c == '\t') {
            gap = !out.empty();
            continue;
        }
        if (gap) {
            out += ' ';
            gap = false;
        }
        // Only ASCII A to Z is lowered; every other byte is kept as it is.
        out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return out;
}

}  // namespace

std::optional<std::size_t> findPreset(std::string_view typed) {
    const std::string wanted = folded(typed);
    for (std::size_t i = 0; i < kPresets.size(); ++i) {
        // A name that folds to nothing, such as "---", matches no preset, even one whose own name
        // would fold to empty.
        if (!wanted.empty() && folded(kPresets[i].name) == wanted) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> presetOfCode(std::string_view flags) {
    for (std::size_t i = 0; i < kPresets.size(); ++i) {
        if (kPresetCodes[i].view() == flags) {
            return i;
        }
    }
    return std::nullopt;
}

std::string unknownPresetMessage(std::string_view typed) {
    std::string text = "Unknown preset \"" + std::string(typed) + "\": use one of ";
    for (std::size_t i = 0; i < kPresets.size(); ++i) {
        // The first name opens with a quote, the last with " or ", and the rest with ", ". Presets
        // A, B and C give: use one of "A", "B" or "C". With a single preset, only the first branch
        // is used.
        text += (i == 0 ? "\"" : i + 1 == kPresets.size() ? " or \"" : ", \"");
        text += std::string(kPresets[i].name) + "\"";
    }
    return text + ".";
}

PresetFlags presetFlags(std::string_view presetName, const std::optional<std::string>& typedFlags) {
    const std::optional<std::size_t> preset = findPreset(presetName);
    if (!preset) {
        return {std::nullopt, unknownPresetMessage(presetName)};
    }
    const std::string code(kPresetCodes[*preset].view());
    if (typedFlags) {
        FlagsCode typed;
        // The box is focused while the text goes in and unfocused after, as when typing and then
        // leaving the box. flagsText then gives the code as the box reads it once left.
        typed.setFlagsBoxFocused(true);
        typed.setFlagsText(*typedFlags);
        typed.setFlagsBoxFocused(false);
        // The read code is compared, not the typed text, so another spelling that reads as the
        // preset's code is accepted.
        if (typed.flagsText() != code) {
            return {std::nullopt, "The preset \"" + std::string(kPresets[*preset].name) + "\" is the flags code " +
                                      code + ", but the flags " + *typedFlags + " are read as " + typed.flagsText() +
                                      ": give one of the two, or both naming the same code."};
        }
    }
    // When no code was typed, the preset's code is used with no problem.
    return {code, {}};
}

}  // namespace brimvale
