#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/rom_image.h"
#include "steps/text/text_pools.h"

namespace brimvale {

// The letters and king speeches live in the program bank at file offsets
// 0x36010 to 0x3800F, which the game maps at $A000 to $BFFF.
inline constexpr std::int64_t kLetterPointerTable = 0x36784;  // seven addresses, Bowser's last
inline constexpr std::int64_t kTextArea = 0x379E0;
inline constexpr std::int32_t kTextAreaAddress = 0xB9D0;
inline constexpr std::int64_t kTextAreaEnd = 0x37FE0;  // where the king text routine starts
inline constexpr std::int64_t kKingRoutine = 0x37FE0;
inline constexpr std::int64_t kKingLowTable = 0x38000;   // one byte per world, World 1 first
inline constexpr std::int64_t kKingHighTable = 0x38008;
inline constexpr std::int64_t kKingRoutineCall = 0x362A5;
inline constexpr int kKingSpeechRows = 6;
inline constexpr int kKingRowLength = 20;
inline constexpr std::uint8_t kLetterEnd = 0xFF;

// Rounds of letters and speeches before the texts are given up as unable to
// fit. The game's own texts always fit in the first round; the bound is only
// a guard against a hang should texts ever be too long.
inline constexpr std::size_t kLetterRoundLimit = 1000;

// What one round of letters and speeches did: the draws of its letters step
// and of its king step, and whether the speeches fitted behind the letters.
struct TextAttempt {
    std::uint64_t letterDraws = 0;
    std::uint64_t kingDraws = 0;
    bool fitted = false;
};

// Why these pools cannot serve the letters step, or nothing when they can:
// too few entries, letters that could run past the text area, or no choice
// of letters and speeches that fits in it at all.
std::optional<std::string> findTextPoolProblem(const TextPools& pools);

// The letters step with the pools it is given: picks and writes the seven
// letters, then the king step, and a fresh letters step with the seed the
// king step drew for as long as the speeches do not fit. Returns every round
// in order. Throws GenerationError for pools findTextPoolProblem refuses and
// when kLetterRoundLimit rounds pass without a fit.
std::vector<TextAttempt> writeLettersAndSpeeches(RomImage& rom, std::int64_t seed,
                                                 const TextPools& pools);

// A king speech filled up to six rows, as it is encoded.
std::string fillKingSpeech(std::string_view speech);

}  // namespace brimvale
