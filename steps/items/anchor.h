#pragma once

#include <array>
#include <cstdint>

namespace brimvale::items {

// The anchor is made to act like the item v = draw % 10 + 1, 10 read as 13.
// The patches lie in the bank at file offsets 0x34010 to 0x3600F, mapped at
// CPU $A000.
inline constexpr std::int64_t kAnchorSwapRoutine = 0x35550;  // CPU $B540
inline constexpr std::int64_t kAnchorSwapOperand = 0x35555;  // the LDX operand
inline constexpr std::int64_t kAnchorHandlerWord = 0x34564;
inline constexpr std::int64_t kAnchorCallSite = 0x34605;

// Items 1 to 8 go through the game's handler at $A5B6 and the swap routine,
// which puts another item code in place of the anchor's:
//   CPX #$0A; BNE $B546; LDX #nn; LDA $A565,X; RTS
// The operand nn is the drawn item itself, so that the anchor really takes
// on the item the seed chose; the handler at $A5B6 and the table at $A565
// serve every code from 1 to 8. (A fixed 0x04 would turn every one of those
// eight draws into the same item.)
inline constexpr std::uint8_t swapOperandFor(std::uint8_t drawnItem) {
    return drawnItem;
}

inline constexpr std::array<std::uint8_t, 10> swapRoutine(std::uint8_t drawnItem) {
    return {0xE0, 0x0A, 0xD0, 0x02, 0xA2, swapOperandFor(drawnItem), 0xBD, 0x65, 0xA5, 0x60};
}

}  // namespace brimvale::items
