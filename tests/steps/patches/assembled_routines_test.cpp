/*
 * Checks that each routine in the assembled namespace still holds its known bytes and that its
 * bank maps its origin to the known file offset. It then checks that items::swapRoutine places the
 * drawn item as the LDX immediate operand of the anchor swap. The expected bytes are written out
 * in the test, so any change to a routine's assembled output shows up as a mismatch here.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <vector>

#include "steps/assembled_routines.h"
#include "steps/items/anchor.h"

namespace brimvale {
namespace {

// The routines as the steps wrote them before they were assembled from
// source, at the file offsets they have always gone to: the assembled bytes
// must stay these, byte for byte (the anchor's operand is 0 here and is
// checked below).
struct KnownRoutine {
    const char* name;
    // The routine's kBytes, held as a view and compared whole against bytes.
    std::span<const std::uint8_t> assembled;
    GameBank bank;
    std::uint16_t origin;
    // The file offset that origin must map to through bank.
    std::int64_t offset;
    std::vector<std::uint8_t> bytes;
};

TEST(AssembledRoutines, AreTheBytesTheStepsHaveAlwaysWrittenAtTheirPlaces) {
    namespace a = assembled;
    // Each row pairs a routine's kBytes, kBank and kOrigin with its file offset and expected
    // bytes; the anchor swap row holds 0 where the item goes.
    const KnownRoutine known[] = {
        {"position clamp", a::position_clamp::kBytes, a::position_clamp::kBank, a::position_clamp::kOrigin, 0x3FD0,
         {0xB5, 0x91, 0xC9, 0x08, 0x90, 0x08, 0xC9, 0xE8, 0x90, 0x06, 0xA9,
          0xE8, 0xB0, 0x02, 0xA9, 0x08, 0x95, 0x91, 0xBD, 0x79, 0x06, 0x60}},
        {"hash copy", a::hash_copy::kBytes, a::hash_copy::kBank, a::hash_copy::kOrigin, 0x3E924,
         {0xA0, 0x07, 0xA2, 0x2F, 0xBD, 0x30, 0xE9, 0x99, 0x00, 0x02, 0x8A, 0x29, 0x07,
          0xD0, 0x05, 0x98, 0x18, 0x69, 0x28, 0xA8, 0x88, 0xCA, 0x10, 0xEC, 0x60}},
        {"Koopa Kid index clamp", a::koopa_kid_clamp::kBytes, a::koopa_kid_clamp::kBank, a::koopa_kid_clamp::kOrigin,
         0x3FC0, {0x98, 0xC9, 0x02, 0x90, 0x02, 0xA9, 0x02, 0xA8, 0xB9, 0x82, 0xAE, 0x60}},
        {"stomp check", a::stomp_check::kBytes, a::stomp_check::kBank, a::stomp_check::kOrigin, 0x3830,
         {0xB5, 0x7F, 0xAC, 0x27, 0x07, 0xD9, 0x30, 0xB8, 0xB0, 0x03, 0x4C, 0x8D, 0xB1, 0x4C, 0x93, 0xB1}},
        {"anchor swap", a::anchor_swap::kBytes, a::anchor_swap::kBank, a::anchor_swap::kOrigin, 0x35550,
         {0xE0, 0x0A, 0xD0, 0x02, 0xA2, 0x00, 0xBD, 0x65, 0xA5, 0x60}},
        {"lock check", a::lock_check::kBytes, a::lock_check::kBank, a::lock_check::kOrigin, 0x35530,
         {0xE9, 0x51, 0xC9, 0x02, 0x90, 0x0F, 0xC9, 0x03, 0xF0, 0x08, 0xC9, 0x05,
          0xF0, 0x04, 0xC9, 0x93, 0xD0, 0x03, 0xA5, 0x00, 0x4A, 0xC9, 0x02, 0x60}},
        {"next world", a::next_world::kBytes, a::next_world::kBank, a::next_world::kOrigin, 0x3DF20,
         {0xAC, 0x27, 0x07, 0xB9, 0x1A, 0x9F, 0x8D, 0x27, 0x07, 0x60}},
        {"king text", a::king_text::kBytes, a::king_text::kBank, a::king_text::kOrigin, 0x37FE0,
         {0xA4, 0xED, 0xC0, 0x04, 0x10, 0x14, 0xAC, 0x27, 0x07, 0xB9, 0xF0, 0xBF, 0x8D, 0x0D, 0x07,
          0xB9, 0xF8, 0xBF, 0x8D, 0x04, 0x7A, 0x68, 0x68, 0x4C, 0xA1, 0xA2, 0xB9, 0x94, 0xA4, 0x60}},
    };
    for (const KnownRoutine& routine : known) {
        SCOPED_TRACE(routine.name);
        // Copying the span into a vector lets EXPECT_EQ compare the length and every byte and
        // print both sides on failure.
        EXPECT_EQ(std::vector<std::uint8_t>(routine.assembled.begin(), routine.assembled.end()), routine.bytes);
        // offsetOf must turn the routine's origin in its bank into the file offset where the steps
        // write it.
        EXPECT_EQ(routine.bank.offsetOf(routine.origin), routine.offset);
    }
}

TEST(AssembledRoutines, TheAnchorSwapTakesTheDrawnItemAsItsLdxOperand) {
    // Items 1, 4 and 8 must each land at index 5, the byte after 0xA2 (the 6502 LDX immediate
    // opcode); the other nine bytes stay as in the anchor swap row above.
    for (const std::uint8_t item : {1, 4, 8}) {
        const auto routine = items::swapRoutine(item);
        EXPECT_EQ(std::vector<std::uint8_t>(routine.begin(), routine.end()),
                  (std::vector<std::uint8_t>{0xE0, 0x0A, 0xD0, 0x02, 0xA2, item, 0xBD, 0x65, 0xA5, 0x60}));
    }
    // 0x35555 is the anchor swap's offset 0x35550 plus 5, the index of that operand byte.
    EXPECT_EQ(items::kAnchorSwapOperand, 0x35555);
}

}  // namespace
}  // namespace brimvale
