/*
 * Builds the texts shown beside the flags box: a hint when no switch of the code is ticked, and a
 * note when typed text was read as a different code.
 */
#include "ui/flags_notes.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace brimvale {

namespace {

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

std::string noOptionNote(const FlagsCode& code) {
    // The switches of the code itself: the music switch is not one of them.
    const bool any = std::any_of(kOptionSwitches.begin(), kOptionSwitches.end(),
                                 [&](const OptionSwitch& s) { return s.bit != kNoBit && code.ticked(s.id); });
    return any ? std::string() : "No option is ticked, so the game will be nearly unchanged: try Tournament.";
}

// Traced: typed "  jyhgv " with read "CX0UN" is trimmed to "jyhgv", has a lower-case letter and
// gives "jyhgv was read as CX0UN: codes are upper case." Blank text, or text equal to the read
// code, gives an empty note.
std::string readAsNote(const std::string& typed, const std::string& read) {
    const std::string_view text = trimmed(typed);
    if (text.empty() || text == read) {
        return {};
    }
    const bool lower =
        std::any_of(text.begin(), text.end(), [](char c) { return std::islower(static_cast<unsigned char>(c)) != 0; });
    return std::string(text) + " was read as " + read + (lower ? ": codes are upper case" : "") + ".";
}

}  // namespace brimvale
