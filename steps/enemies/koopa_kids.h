#pragma once

#include <array>
#include <cstdint>

#include "core/game_address.h"
#include "core/random_source.h"
#include "core/rom_image.h"
#include "steps/assembled_routines.h"
#include "steps/enemies/enemy_decisions.h"

namespace brimvale::enemies {

// Everything here lies in the Koopa Kids' bank (file offsets 0x2010 to
// 0x400F, mapped at CPU $A000 to $BFFF).

// The index clamp routine at $BFB0 (steps/enemies/asm/koopa_kid_clamp.s).
// It ends before the standing fixes' routine at $BFC0.
inline constexpr std::uint16_t kClampRoutineAddress = assembled::koopa_kid_clamp::kOrigin;
inline constexpr std::int64_t kClampRoutine = kKoopaKidBank.offsetOf(kClampRoutineAddress);
inline constexpr const auto& kClampRoutineBytes = assembled::koopa_kid_clamp::kBytes;
static_assert(assembled::sameBank(assembled::koopa_kid_clamp::kBank, kKoopaKidBank));

// A call to it in place of the three bytes that stood at 0x2FE1.
inline constexpr std::int64_t kClampCall = 0x2FE1;
inline constexpr std::array<std::uint8_t, 3> kClampCallBytes = jsr(kClampRoutineAddress);

// The stomp check routine at $B820 (steps/enemies/asm/stomp_check.s). It
// compares the stomps so far with the HP table entry of the current world.
inline constexpr std::uint16_t kStompCheckAddress = assembled::stomp_check::kOrigin;
inline constexpr std::int64_t kStompCheckRoutine = kKoopaKidBank.offsetOf(kStompCheckAddress);
inline constexpr const auto& kStompCheckBytes = assembled::stomp_check::kBytes;
static_assert(assembled::sameBank(assembled::stomp_check::kBank, kKoopaKidBank));

inline constexpr std::int64_t kStompPatch = 0x3037;
inline constexpr std::uint8_t kStompPatchByte = 0x05;

// Stomps that defeat the Koopa Kid of Worlds 1 to 7 ($B830 to $B836).
inline constexpr std::uint16_t kHpTableAddress = assembled::stomp_check::kHpTable;
inline constexpr std::int64_t kHpTable = kKoopaKidBank.offsetOf(kHpTableAddress);
static_assert(kHpTable == 0x3840, "the stomp check reads the table the step writes");
inline constexpr int kKoopaKidCount = 7;
inline constexpr int kMostStomps = 5;
static_assert(kStompCheckBytes[6] == (kHpTableAddress & 0xFF) && kStompCheckBytes[7] == (kHpTableAddress >> 8),
              "the stomp check reads the HP table");

// The game's code at $B187 jumps to the stomp check routine.
inline constexpr std::int64_t kStompCheckJump = 0x3197;
inline constexpr std::array<std::uint8_t, 3> kStompCheckJumpBytes = jmp(kStompCheckAddress);

// The world numbers (0 to 6) of the two Koopa Kids whose landing shakes the
// ground.
inline constexpr std::int64_t kFirstEarthquake = 0x3616;
inline constexpr std::int64_t kSecondEarthquake = 0x361A;

// Every Koopa Kid gets 1 to 5 stomps; the routines above make the game read them.
KoopaKidHpDecisions randomizeKoopaKidHP(RomImage& image, std::int64_t seed);
// Two different Koopa Kids shake the ground when they land.
EarthquakeDecisions swapKoopaKidEarthquakes(RomImage& image, std::int64_t seed);

}  // namespace brimvale::enemies
