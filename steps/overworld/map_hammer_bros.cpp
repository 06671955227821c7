#include <array>

#include "core/brimvale_generator.h"
#include "core/random_source.h"

namespace brimvale {

namespace {

// The kind codes of the enemies standing on the world maps.
constexpr std::int64_t kMapEnemyKinds = 0x16148;
constexpr std::int64_t kMapEnemyKindsEnd = 0x1617F;  // last byte

// The routine that lets the hammer break a fortress lock (at $B520 in the bank
// mapped at $A000), and the call into it from the map's hammer code.
constexpr std::int64_t kLockRoutine = 0x35530;
constexpr std::array<std::uint8_t, 24> kLockRoutineBytes{
    0xE9, 0x51,  // SBC #$51
    0xC9, 0x02,  // CMP #$02
    0x90, 0x0F,  // BCC to the final CMP
    0xC9, 0x03,  // CMP #$03
    0xF0, 0x08,  // BEQ to LDA $00
    0xC9, 0x05,  // CMP #$05
    0xF0, 0x04,  // BEQ to LDA $00
    0xC9, 0x93,  // CMP #$93
    0xD0, 0x03,  // BNE to the final CMP
    0xA5, 0x00,  // LDA $00
    0x4A,        // LSR A
    0xC9, 0x02,  // CMP #$02
    0x60,        // RTS
};
constexpr std::int64_t kLockCall = 0x346D5;
constexpr std::array<std::uint8_t, 4> kLockCallBytes{0xEA, 0x20, 0x20, 0xB5};  // NOP; JSR $B520

}  // namespace

// Gives every map enemy of kind 2 to 7 a new kind: 0x0B with chance 1/9,
// otherwise one of 3 to 6.
void BrimvaleGenerator::randomizeHammerBros(std::int64_t seed) {
    RandomSource random(seed);
    random.discard(1);
    for (std::int64_t offset = kMapEnemyKinds; offset <= kMapEnemyKindsEnd; ++offset) {
        const std::uint8_t kind = romImage.byte(offset);
        if (kind < 2 || kind > 7) {
            continue;
        }
        if (random.below(9) == 8) {
            romImage.setByte(offset, 0x0B);
        } else {
            romImage.setByte(offset, static_cast<std::uint8_t>(3 + (random.draw() & 3)));
        }
    }
}

void BrimvaleGenerator::hammerTheLocks() {
    romImage.writeBytes(kLockRoutine, kLockRoutineBytes);
    romImage.writeBytes(kLockCall, kLockCallBytes);
}

}  // namespace brimvale
