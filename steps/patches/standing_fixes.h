#pragma once

#include <array>
#include <cstdint>

#include "core/game_address.h"
#include "core/rom_image.h"

namespace brimvale::patches {

// A routine that clamps the byte at $91,X to 0x08..0xE8, stores it back and
// returns with LDA $0679,X done, as the code it is called from expects. It
// starts right after the Koopa Kids' index clamp.
inline constexpr std::uint16_t kPositionClampAddress = 0xBFC0;
inline constexpr std::int64_t kPositionClampOffset = kKoopaKidBank.offsetOf(kPositionClampAddress);
// clang-format off
inline constexpr std::array<std::uint8_t, 22> kPositionClamp{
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
// clang-format on
inline constexpr std::int64_t kPositionClampCallOffset = 0x3404;
inline constexpr std::array<std::uint8_t, 3> kPositionClampCall = jsr(kPositionClampAddress);

// The fixes every output gets, whatever the switches.
void fixBugs(RomImage& image);

}  // namespace brimvale::patches
