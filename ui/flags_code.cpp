#include "ui/flags_code.h"

#include <algorithm>

#include "ui/blank_text.h"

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
    // Lowest bit first; a bit without a switch is skipped, and each switch
    // that changes runs its handler before the next is set.
    std::int64_t v = decodeFlagsValue(flagsText_);
    for (const auto& of : kSwitchOfBit) {
        if (of) {
            change(*of, (v & 1) != 0);
        }
        v /= 2;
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
