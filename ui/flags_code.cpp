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

std::string encodeFlags(std::uint64_t value) {
    std::string code;
    do {
        code.insert(code.begin(), kFlagDigits[value % 36]);
        value /= 36;
    } while (value != 0);
    return code;
}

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
    enabled_.fill(true);
    enabled_[index(Switch::lostLevels)] = false;
    enabled_[index(Switch::shuffleWorld8Ships)] = false;
    encodeSwitches();
}

void FlagsCode::setTicked(Switch s, bool value) { change(s, value); }

void FlagsCode::setMusic(bool value) {
    if (music_ == value) {
        return;
    }
    music_ = value;
    encodeSwitches();  // music is not in the code; the text is re-encoded all the same
    notify();
}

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
    std::uint64_t value = 0;
    for (const auto& info : kSwitches) {
        if (ticked_[index(info.id)]) {
            value |= std::uint64_t{1} << info.bit;
        }
    }
    setFlagsText(encodeFlags(value));
}

void FlagsCode::decodeFlagsText() {
    if (focused_) {
        return;  // nothing is decoded while the player edits the box
    }
    std::int64_t v = decodeFlagsValue(flagsText_);
    int bit = 0;
    for (const auto& info : kSwitches) {
        for (; bit < info.bit; ++bit) {
            v /= 2;  // the bit without a switch
        }
        change(info.id, (v & 1) != 0);
        v /= 2;
        ++bit;
    }
}

void FlagsCode::useTournamentFlags() { setFlagsText(std::string(kTournamentFlags)); }

GameOptions FlagsCode::options(std::int32_t tunicColor) const {
    GameOptions o;
    for (const auto& info : kSwitches) {
        o.*(info.parameter) = ticked_[index(info.id)];
    }
    o.musicChange = music_;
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

// The change handler of every switch: the enabling rules of the two stage
// switches first, then the code.
void FlagsCode::switchChanged(Switch s) {
    if (s == Switch::shuffleRegularStages) {
        if (ticked(Switch::shuffleRegularStages)) {
            setEnabled(Switch::lostLevels, true);
            setEnabled(Switch::shuffleWorld8Ships, true);
        } else {
            setEnabled(Switch::lostLevels, false);
            change(Switch::lostLevels, false);
            if (!ticked(Switch::shuffleFortresses)) {
                setEnabled(Switch::shuffleWorld8Ships, false);
                change(Switch::shuffleWorld8Ships, false);
            }
        }
    } else if (s == Switch::shuffleFortresses) {
        if (ticked(Switch::shuffleFortresses)) {
            setEnabled(Switch::shuffleWorld8Ships, true);
        } else if (!ticked(Switch::shuffleRegularStages)) {
            setEnabled(Switch::shuffleWorld8Ships, false);
            change(Switch::shuffleWorld8Ships, false);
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
