#include <array>

#include "core/brimvale_generator.h"

namespace brimvale {

namespace {

// A routine at $BFC0 that clamps the byte at $91,X to 0x08..0xE8, stores it
// back and returns with LDA $0679,X done, as the code it is called from
// expects.
constexpr std::array<std::uint8_t, 22> kClampRoutine{
    0xB5, 0x91,        // LDA $91,X
    0xC9, 0x08,        // CMP #$08
    0x90, 0x08,        // BCC low
    0xC9, 0xE8,        // CMP #$E8
    0x90, 0x06,        // BCC store
    0xA9, 0xE8,        // LDA #$E8
    0xB0, 0x02,        // BCS store
    0xA9, 0x08,        // low: LDA #$08
    0x95, 0x91,        // store: STA $91,X
    0xBD, 0x79, 0x06,  // LDA $0679,X
    0x60,              // RTS
};
constexpr std::int64_t kClampRoutineOffset = 0x3FD0;

constexpr std::array<std::uint8_t, 3> kClampCall{0x20, 0xC0, 0xBF};  // JSR $BFC0
constexpr std::int64_t kClampCallOffset = 0x3404;

}  // namespace

void BrimvaleGenerator::fixBugs() {
    romImage.writeBytes(kClampRoutineOffset, kClampRoutine);
    romImage.writeBytes(kClampCallOffset, kClampCall);
}

}  // namespace brimvale
