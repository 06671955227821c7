/*
 * Turns a typed flags text and the text the box then shows into the notes beside the flags box.
 * readAsNote explains how the typed text was read, taking the plainest matching cause from
 * whyNotTheCode, and flagsAdvice adds the code readFlagsText judges was meant, when that is not
 * the shown one.
 */
#include "workflow/flags_notes.h"

#include <algorithm>
#include <string_view>

#include "core/visible_text.h"

namespace brimvale {

std::string noOptionNote(const FlagsCode& code) { return noOptionNote(code.options(0)); }

std::string noOptionNote(const GameOptions& options) {
    // The switches of the code itself: the music switch is not one of them.
    const bool any = std::any_of(kOptionSwitches.begin(), kOptionSwitches.end(),
                                 [&](const OptionSwitch& s) { return s.bit != kNoBit && options.*(s.member); });
    return any ? std::string() : "No option is ticked, so the game will be nearly unchanged: try Tournament.";
}

namespace {

bool outsideAscii(char c) {
    const auto u = static_cast<unsigned char>(c);
    // The blank itself (0x20) passes here, so the blank test in whyNotTheCode can still name it;
    // control characters and every byte from DEL up, UTF-8 bytes included, count.
    return u < 0x20 || u >= 0x7F;
}

// Why a text is not the code it is read as, the plainest cause first.
std::string_view whyNotTheCode(std::string_view text) {
    const auto has = [&](auto test) { return std::any_of(text.begin(), text.end(), test); };
    if (has([](char c) { return c >= 'a' && c <= 'z'; })) return "codes are upper case";
    if (has(outsideAscii)) return "characters other than the code's digits are no part of a code";
    if (has([](char c) { return c == ' '; })) return "only the first word is read, and blanks are no part of a code";
    // A lone "0" is itself a code, since flagsCodeOf(0) is "0", so only a longer text is faulted
    // for its leading zero.
    if (text.size() > 1 && text.front() == '0') return "a code has no leading zeros";
    return "the flags box shows the code of the switches it turns on";
}

}  // namespace

std::string readAsNote(const std::string& typed, const std::string& shown) {
    const FlagsReading reading = readFlagsText(shown);
    // Nothing is said only when the box kept the typed text and that text is exactly the code it
    // reads as.
    if (typed == shown && reading.canonical) {
        return {};
    }
    if (typed.empty()) {
        return "An empty flags box is read as " + reading.code + ".";
    }
    std::string note = "\"";
    note += visibleText(typed, Named::everyBeyondAscii);
    note += "\" is read as " + reading.code + ": ";
    note += whyNotTheCode(typed);
    return note + ".";
}

FlagsAdvice flagsAdvice(const std::string& typed, const std::string& shown) {
    FlagsAdvice advice{readAsNote(typed, shown), {}};
    if (!advice.note.empty()) {
        // The intended code is offered only when taking it would change what the box shows.
        std::string intended = readFlagsText(typed).intended;
        if (intended != shown) advice.intended = std::move(intended);
    }
    return advice;
}

}  // namespace brimvale
