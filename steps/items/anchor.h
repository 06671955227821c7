#pragma once

#include <array>
#include <cstdint>

#include "core/game_address.h"
#include "core/rom_image.h"
#include "steps/assembled_routines.h"
#include "steps/items/item_decisions.h"

namespace brimvale::items {

// The anchor is made to act like the item v = draw % 10 + 1, 10 read as 13.
// The patches lie in the item bank (file offsets 0x34010 to 0x3600F, mapped
// at CPU $A000).
inline constexpr std::uint16_t kSwapRoutineAddress = assembled::anchor_swap::kOrigin;
inline constexpr std::int64_t kAnchorSwapRoutine = kItemBank.offsetOf(kSwapRoutineAddress);
inline constexpr std::int64_t kAnchorSwapOperand = kItemBank.offsetOf(assembled::anchor_swap::kItemOperand);
static_assert(assembled::sameBank(assembled::anchor_swap::kBank, kItemBank));
inline constexpr std::int64_t kAnchorHandlerWord = 0x34564;
inline constexpr std::int64_t kAnchorCallSite = 0x34605;
// The call written at the call site for the items that go through the swap
// routine.
inline constexpr std::array<std::uint8_t, 3> kCallSwapRoutine = jsr(kSwapRoutineAddress);

// Items 1 to 8 share the game's handler at $A5B6 and go through the swap
// routine; items 9 and 13 have handlers of their own.
inline constexpr std::uint8_t kLastSwappedItem = 8;
inline constexpr std::uint8_t kItemInPlaceOfTen = 13;
inline constexpr std::uint16_t kSwappedItemsHandler = 0xA5B6;
inline constexpr std::uint16_t kItem9Handler = 0xA671;
inline constexpr std::uint16_t kItem13Handler = 0xA6A1;

// Items 1 to 8 go through the game's handler at $A5B6 and the swap routine
// (steps/items/asm/anchor_swap.s), which puts another item code in place of
// the anchor's with LDX #nn. The operand nn is the drawn item itself, so
// that the anchor really takes on the item the seed chose; the handler at
// $A5B6 and the table at $A565 serve every code from 1 to 8. (A fixed 0x04
// would turn every one of those eight draws into the same item.)
inline constexpr std::uint8_t swapOperandFor(std::uint8_t drawnItem) { return drawnItem; }

inline constexpr std::int64_t kSwapRoutineSize = assembled::anchor_swap::kBytes.size();
inline constexpr std::array<std::uint8_t, kSwapRoutineSize> swapRoutine(std::uint8_t drawnItem) {
    auto routine = assembled::anchor_swap::kBytes;
    routine[static_cast<std::size_t>(kAnchorSwapOperand - kAnchorSwapRoutine)] = swapOperandFor(drawnItem);
    return routine;
}
static_assert(swapRoutine(1)[static_cast<std::size_t>(kAnchorSwapOperand - kAnchorSwapRoutine) - 1] == 0xA2,
              "the operand follows the LDX opcode");

// Draws the item the anchor acts like and patches its handler.
AnchorDecisions reassignAnchor(RomImage& image, std::int64_t seed);

}  // namespace brimvale::items
