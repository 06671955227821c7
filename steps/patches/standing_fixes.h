#pragma once

#include <array>
#include <cstdint>

#include "core/game_address.h"
#include "core/rom_image.h"
#include "steps/assembled_routines.h"

namespace brimvale::patches {

// A routine that clamps the byte at $91,X to 0x08..0xE8, stores it back and
// returns with LDA $0679,X done, as the code it is called from expects
// (steps/patches/asm/position_clamp.s). It starts right after the Koopa
// Kids' index clamp.
inline constexpr std::uint16_t kPositionClampAddress = assembled::position_clamp::kOrigin;
inline constexpr std::int64_t kPositionClampOffset = kKoopaKidBank.offsetOf(kPositionClampAddress);
inline constexpr const auto& kPositionClamp = assembled::position_clamp::kBytes;
static_assert(assembled::sameBank(assembled::position_clamp::kBank, kKoopaKidBank));
inline constexpr std::int64_t kPositionClampCallOffset = 0x3404;
inline constexpr std::array<std::uint8_t, 3> kPositionClampCall = jsr(kPositionClampAddress);

// The fixes every output gets, whatever the switches.
void fixBugs(RomImage& image);

}  // namespace brimvale::patches
