#pragma once

#include <array>
#include <cstdint>

#include "core/game_address.h"
#include "core/random_source.h"
#include "core/rom_image.h"
#include "steps/enemies/enemy_decisions.h"

namespace brimvale::enemies {

// Everything here lies in the Koopa Kids' bank (file offsets 0x2010 to
// 0x400F, mapped at CPU $A000 to $BFFF).

// The index clamp routine at $BFB0: TYA; CMP #$02; BCC $BFB7; LDA #$02;
// TAY; LDA $AE82,Y; RTS. It ends before the standing fixes' routine at $BFC0.
inline constexpr std::uint16_t kClampRoutineAddress = 0xBFB0;
inline constexpr std::int64_t kClampRoutine = kKoopaKidBank.offsetOf(kClampRoutineAddress);
inline constexpr std::array<std::uint8_t, 12> kClampRoutineBytes{0x98, 0xC9, 0x02, 0x90, 0x02, 0xA9,
                                                                 0x02, 0xA8, 0xB9, 0x82, 0xAE, 0x60};

// A call to it in place of the three bytes that stood at 0x2FE1.
inline constexpr std::int64_t kClampCall = 0x2FE1;
inline constexpr std::array<std::uint8_t, 3> kClampCallBytes = jsr(kClampRoutineAddress);

// The stomp check routine at $B820: LDA $7F,X; LDY $0727; CMP $B830,Y;
// BCS $B82D; JMP $B18D; JMP $B193. It compares the stomps so far with the
// HP table entry of the current world.
inline constexpr std::uint16_t kStompCheckAddress = 0xB820;
inline constexpr std::int64_t kStompCheckRoutine = kKoopaKidBank.offsetOf(kStompCheckAddress);
inline constexpr std::array<std::uint8_t, 16> kStompCheckBytes{0xB5, 0x7F, 0xAC, 0x27, 0x07, 0xD9, 0x30, 0xB8,
                                                               0xB0, 0x03, 0x4C, 0x8D, 0xB1, 0x4C, 0x93, 0xB1};

inline constexpr std::int64_t kStompPatch = 0x3037;
inline constexpr std::uint8_t kStompPatchByte = 0x05;

// Stomps that defeat the Koopa Kid of Worlds 1 to 7 ($B830 to $B836).
inline constexpr std::uint16_t kHpTableAddress = 0xB830;
inline constexpr std::int64_t kHpTable = kKoopaKidBank.offsetOf(kHpTableAddress);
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
