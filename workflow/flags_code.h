#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/game_options.h"

namespace brimvale {

// The flags code stands for the switches of kOptionSwitches that have a bit
// (all but music); each row says which bit is its own.

inline constexpr std::string_view kFlagDigits = "0123456789ABCDEFGHIJKLMN!PQRSTUVWXYZ";
inline constexpr std::string_view kTournamentFlags = "JYHGV";

// The code value of a set of switches: the bits of those of the code.
constexpr std::uint64_t flagsValueOf(SwitchSet on) {
    std::uint64_t value = 0;
    for (const OptionSwitch& row : kOptionSwitches) {
        if (row.bit != kNoBit && on.contains(row.id)) value |= std::uint64_t{1} << row.bit;
    }
    return value;
}

// The switches of a set of options.
constexpr SwitchSet switchesOf(const GameOptions& options) {
    SwitchSet on;
    for (const OptionSwitch& row : kOptionSwitches) {
        if (options.*(row.member)) on = on | SwitchSet(row.id);
    }
    return on;
}

// The code text of a code value, as a constant: base 36, most significant
// digit first (13 digits hold any 64-bit value; five every code).
struct FlagsText {
    std::array<char, 13> digits{};
    std::size_t size = 0;
    constexpr std::string_view view() const { return {digits.data(), size}; }
};
constexpr FlagsText flagsCodeOf(std::uint64_t value) {
    FlagsText text;
    std::size_t first = text.digits.size();
    do {
        text.digits[--first] = kFlagDigits[value % 36];
        value /= 36;
    } while (value != 0);
    for (std::size_t i = first; i < text.digits.size(); ++i) text.digits[i - first] = text.digits[i];
    text.size = text.digits.size() - first;
    return text;
}

// The code of each preset, in kPresets order.
inline constexpr auto kPresetCodes = [] {
    std::array<FlagsText, kPresets.size()> codes{};
    for (std::size_t i = 0; i < kPresets.size(); ++i) codes[i] = flagsCodeOf(flagsValueOf(kPresets[i].switches));
    return codes;
}();
static_assert(kPresets[0].name == "Tournament" && kPresetCodes[0].view() == kTournamentFlags,
              "the first preset is the Tournament button's code");
static_assert(flagsCodeOf(flagsValueOf(SwitchSet::everyCoded())).view() == "JYHHB");
static_assert(flagsCodeOf(0).view() == "0" && flagsCodeOf(~std::uint64_t{0}).view() == "3W5E11264SGSF");

// The code text of a code value: base 36, most significant digit first.
std::string encodeFlags(std::uint64_t value);
// The value a flags text decodes to: its first blank-separated token read
// digit by digit, wrapping around on overflow; no character is refused.
std::int64_t decodeFlagsValue(const std::string& text);

// How a flags text reads, as a freshly started flags box decodes it: the
// code of the switches it ticks, whether the text is exactly that code (any
// blank, lower-case letter, leading zero, invisible character or further
// word makes it another text, which names and hashes another game), and the
// code the player most likely meant: the text upper-cased, without blanks,
// invisible or other non-ASCII characters and leading zeros, when that is a
// code; else the code it is read as.
struct FlagsReading {
    std::string code;
    bool canonical = false;
    std::string intended;
};
FlagsReading readFlagsText(std::string_view text);

// The switches a flags text ticks when it is read: the bits of its value,
// lowest first, halving toward zero, a bit without a switch skipped.
SwitchSet switchesReadFrom(std::string_view text);

// What a freshly started flags box makes of a typed text once it is left:
// the text it then shows (the code read, or the text itself when it ticks no
// switch) and the options of its switches with music and colour. Every front
// end, link, preset and received patch reads a flags text through this.
struct TypedFlags {
    std::string shown;
    GameOptions options;
};
TypedFlags typedFlags(std::string_view text, bool music = false, std::int32_t tunicColor = 0);

// The option switches with their ticked and enabled states, the music switch
// and the flags text, kept in step with each other the way the window's
// boxes are. The window binds its check boxes to it; the command line uses it
// to decode a code as a freshly started window would.
class FlagsCode {
public:
    FlagsCode();

    bool ticked(Switch s) const { return ticked_[index(s)]; }
    bool enabled(Switch s) const { return enabled_[index(s)]; }
    bool music() const { return ticked(kSwitchOutsideCode); }
    const std::string& flagsText() const { return flagsText_; }
    bool flagsBoxFocused() const { return focused_; }

    // A switch's ticked state set from outside (the player clicking it).
    // Only a real change runs the switch's change handler. Music is a switch
    // too, outside the code: its change leaves the code as it is.
    void setTicked(Switch s, bool value);
    void setMusic(bool value) { setTicked(kSwitchOutsideCode, value); }
    // Text set into the flags box; raises the decoder only when it differs.
    void setFlagsText(const std::string& text);
    // The flags box gaining or losing the keyboard focus; losing it decodes.
    void setFlagsBoxFocused(bool focused);

    // Writes the code of the ticked switches into the flags text.
    void encodeSwitches();
    // Sets the flags text to the tournament code (and so its switches).
    void useTournamentFlags();
    // Sets the flags text to a preset's code (index into kPresets), as
    // typing it would.
    void usePreset(std::size_t index) { setFlagsText(std::string(kPresetCodes.at(index).view())); }

    // The switches as generateGame parameters, with music and colour.
    GameOptions options(std::int32_t tunicColor) const;
    // The switches ticked, music included.
    SwitchSet switches() const { return switchesOf(options(0)); }

    // Called after every change of a ticked or enabled state or of the text.
    std::function<void()> onChange;

private:
    static std::size_t index(Switch s) { return static_cast<std::size_t>(s); }
    void change(Switch s, bool value);  // sets and runs the change handler
    void setEnabled(Switch s, bool value);
    void switchChanged(Switch s);
    // Ticks the switches as the flags text says, unless the player is still
    // editing it.
    void decodeFlagsText();
    void notify();

    std::array<bool, kSwitchCount> ticked_{};
    std::array<bool, kSwitchCount> enabled_{};
    bool focused_ = false;
    std::string flagsText_;
};

}  // namespace brimvale
