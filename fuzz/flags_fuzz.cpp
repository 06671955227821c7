// The flags decoder: any text set into the flags box (with the box focused
// and then left, as the player types it, or set from outside) decodes to some
// switch states without failing, and the code that results decodes back to
// the same switches.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "workflow/flags_code.h"

namespace {

using brimvale::FlagsCode;
using brimvale::kOptionSwitches;
using brimvale::OptionSwitch;

std::uint64_t valueOf(const FlagsCode& code) {
    brimvale::SwitchSet on;
    for (const OptionSwitch& row : kOptionSwitches) {
        if (code.ticked(row.id)) on = on | brimvale::SwitchSet(row.id);
    }
    return brimvale::flagsValueOf(on);
}

bool sameSwitches(const FlagsCode& a, const FlagsCode& b) {
    for (const OptionSwitch& row : kOptionSwitches) {
        if (a.ticked(row.id) != b.ticked(row.id) || a.enabled(row.id) != b.enabled(row.id)) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::uint8_t mode = data[0];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    // The value is whatever the formula gives; never a failure.
    const std::int64_t value = brimvale::decodeFlagsValue(text);

    // From a switch state drawn from the first byte (via a code set from
    // outside), the text typed and left.
    FlagsCode code;
    code.setFlagsText(brimvale::encodeFlags(static_cast<std::uint64_t>(mode) * 0x1F3A5u & 0x1FF7FFFu));
    FUZZ_CHECK(code.flagsText() == brimvale::encodeFlags(valueOf(code)));
    const std::uint64_t before = valueOf(code);
    if ((mode & 1) != 0) {
        code.setFlagsBoxFocused(true);
        code.setFlagsText(text);
        FUZZ_CHECK(valueOf(code) == before);  // nothing is decoded while the box has the focus
        code.setFlagsBoxFocused(false);
    } else {
        code.setFlagsText(text);
    }

    // The text is the code of the switches, or stays as typed when no switch
    // changed.
    const std::string canonical = brimvale::encodeFlags(valueOf(code));
    if (valueOf(code) == before) {
        FUZZ_CHECK(code.flagsText() == text || code.flagsText() == canonical);
    } else {
        FUZZ_CHECK(code.flagsText() == canonical);
    }
    // The enabling rules hold after every decode: a switch with a rule is
    // enabled exactly while one of its enablers is ticked.
    for (const OptionSwitch& row : kOptionSwitches) {
        bool enable = row.enabledWhile.empty();
        for (const brimvale::Switch s : row.enabledWhile) enable = enable || code.ticked(s);
        FUZZ_CHECK(code.enabled(row.id) == enable);
    }

    // The canonical code decodes to its own value, and setting it into a
    // window that already shows those switches changes nothing.
    FUZZ_CHECK(static_cast<std::uint64_t>(brimvale::decodeFlagsValue(canonical)) == valueOf(code));
    FlagsCode again;
    again.setFlagsText(code.flagsText());
    if (again.flagsText() == canonical) {
        const std::uint64_t settled = valueOf(again);
        again.setFlagsBoxFocused(true);
        again.setFlagsBoxFocused(false);
        FUZZ_CHECK(valueOf(again) == settled);
    }

    // Every 25-bit value without bit 15 survives encode and decode.
    const auto raw = static_cast<std::uint64_t>(value) & 0x1FF7FFFu;
    FUZZ_CHECK(static_cast<std::uint64_t>(brimvale::decodeFlagsValue(brimvale::encodeFlags(raw))) == raw);
    FUZZ_CHECK(brimvale::encodeFlags(raw).size() <= 5);

    // The same text decodes the same way in a second window.
    FlagsCode twin;
    twin.setFlagsText(brimvale::encodeFlags(static_cast<std::uint64_t>(mode) * 0x1F3A5u & 0x1FF7FFFu));
    if ((mode & 1) != 0) {
        twin.setFlagsBoxFocused(true);
        twin.setFlagsText(text);
        twin.setFlagsBoxFocused(false);
    } else {
        twin.setFlagsText(text);
    }
    FUZZ_CHECK(sameSwitches(code, twin) && twin.flagsText() == code.flagsText());
    return 0;
}
