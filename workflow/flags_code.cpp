#include "workflow/flags_code.h"

#include <algorithm>
#include <utility>

#include "workflow/blank_text.h"

namespace brimvale {

namespace {

// The first blank-separated token, or the whole text when it has none.
std::string firstToken(const std::string& text) {
    const auto begin = std::find_if_not(text.begin(), text.end(), isBlank);
    if (begin == text.end()) {
        return text;
    }
    return {begin, std::find_if(begin, text.end(), isBlank)};
}

}  // namespace

std::string encodeFlags(std::uint64_t value) { return std::string(flagsCodeOf(value).view()); }

std::int64_t decodeFlagsValue(const std::string& text) {
    std::uint64_t v = 0;  // unsigned arithmetic wraps as the signed value would
    for (const char ch : firstToken(text)) {
        const std::int64_t c = static_cast<signed char>(ch);
        std::int64_t digit;
        if (ch == '!') {
            digit = 24;
        } else if (c <= '9') {
            digit = c - 48;
        } else {
            digit = c - 55;
        }
        v = v * 36 + static_cast<std::uint64_t>(digit);
    }
    return static_cast<std::int64_t>(v);
}

namespace {

// The code value of the switches a text ticks from the all-clear state.
// From all clear the enabling rules only enable, so every switch read stays
// ticked.
std::uint64_t codedValueOf(std::string_view text) { return flagsValueOf(switchesReadFrom(text)); }

// The text with only what can be part of a code: printable ASCII other than
// the blank, upper-cased, and no leading zero.
std::string cleanedCode(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7F) continue;
        if (out.empty() && c == '0') continue;
        out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return out;
}

}  // namespace

SwitchSet switchesReadFrom(std::string_view text) {
    std::int64_t v = decodeFlagsValue(std::string(text));
    SwitchSet on;
    for (const auto& of : kSwitchOfBit) {
        if (of && (v & 1) != 0) on = on | SwitchSet(*of);
        v /= 2;
    }
    return on;
}

TypedFlags typedFlags(std::string_view text, bool music, std::int32_t tunicColor) {
    SwitchSet on = switchesReadFrom(text);
    TypedFlags typed{on.bits == 0 ? std::string(text) : encodeFlags(flagsValueOf(on)), {}};
    if (music) on = on | SwitchSet(kSwitchOutsideCode);
    typed.options = optionsWith(on, tunicColor);
    return typed;
}

FlagsReading readFlagsText(std::string_view text) {
    FlagsReading reading;
    reading.code = encodeFlags(codedValueOf(text));
    reading.canonical = text == reading.code;
    const std::string cleaned = cleanedCode(text);
    const bool isCode = !cleaned.empty() && cleaned.find_first_not_of(kFlagDigits) == std::string::npos &&
                        encodeFlags(codedValueOf(cleaned)) == cleaned;
    reading.intended = isCode ? cleaned : reading.code;
    return reading;
}

FlagsCode::FlagsCode() {
    // Every switch starts clear, so a switch with an enabling rule starts
    // disabled.
    for (const OptionSwitch& row : kOptionSwitches) enabled_[index(row.id)] = row.enabledWhile.empty();
    encodeSwitches();
}

void FlagsCode::setTicked(Switch s, bool value) { change(s, value); }

void FlagsCode::setFlagsText(const std::string& text) {
    if (text == flagsText_) {
        return;
    }
    flagsText_ = text;
    notify();
    decodeFlagsText();
}

void FlagsCode::setFlagsBoxFocused(bool focused) {
    const bool lost = focused_ && !focused;
    focused_ = focused;
    if (lost) {
        decodeFlagsText();
    }
}

void FlagsCode::encodeSwitches() {
    SwitchSet on;
    for (const OptionSwitch& row : kOptionSwitches) {
        if (ticked_[index(row.id)]) on = on | SwitchSet(row.id);
    }
    setFlagsText(encodeFlags(flagsValueOf(on)));
}

void FlagsCode::decodeFlagsText() {
    if (focused_) {
        return;  // nothing is decoded while the player edits the box
    }
    // Lowest bit first; each switch that changes runs its handler before
    // the next is set.
    const SwitchSet read = switchesReadFrom(flagsText_);
    for (const auto& of : kSwitchOfBit) {
        if (of) {
            change(*of, read.contains(*of));
        }
    }
}

void FlagsCode::useTournamentFlags() { setFlagsText(std::string(kTournamentFlags)); }

GameOptions FlagsCode::options(std::int32_t tunicColor) const {
    GameOptions o;
    for (const OptionSwitch& row : kOptionSwitches) o.*(row.member) = ticked_[index(row.id)];
    o.tunicColor = tunicColor;
    return o;
}

void FlagsCode::change(Switch s, bool value) {
    if (ticked_[index(s)] == value) {
        return;
    }
    ticked_[index(s)] = value;
    notify();
    switchChanged(s);
}

void FlagsCode::setEnabled(Switch s, bool value) {
    if (enabled_[index(s)] != value) {
        enabled_[index(s)] = value;
        notify();
    }
}

// The change handler of every switch: the enabling rules that depend on it
// first, in table order, then the code. A switch whose enablers are all
// clear is disabled and cleared (running its own handler); one of them
// ticked enables it.
void FlagsCode::switchChanged(Switch s) {
    for (const OptionSwitch& row : kOptionSwitches) {
        if (!row.enabledWhile.contains(s)) {
            continue;
        }
        bool enable = false;
        for (const Switch enabler : row.enabledWhile) enable = enable || ticked(enabler);
        setEnabled(row.id, enable);
        if (!enable) {
            change(row.id, false);
        }
    }
    encodeSwitches();
}

void FlagsCode::notify() {
    if (onChange) {
        onChange();
    }
}

}  // namespace brimvale
