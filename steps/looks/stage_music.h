#pragma once

#include <cstdint>

#include "core/rom_image.h"
#include "steps/looks/looks_decisions.h"

namespace brimvale::looks {

// The music number of a stage is the low nibble of the byte 8 bytes into its
// header.
inline constexpr std::int64_t kMusicByteInHeader = 8;

// True for the music numbers a stage may be given: 0 to 6, 8, 9, 10 and 15.
constexpr bool isStageMusic(int number) {
    return number >= 0 && number <= 15 && number != 7 && (number < 11 || number > 14);
}

// Gives every stage header of the table a new music number from the
// player's seed, keeping the high nibble of each music byte. Returns the
// code given to each header, and the draws taken in the decisions' `draws`.
MusicDecisions writeStageMusic(RomImage& rom, std::int64_t playersSeed);

}  // namespace brimvale::looks
