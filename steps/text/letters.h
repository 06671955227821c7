#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/game_address.h"
#include "core/rom_image.h"
#include "steps/assembled_routines.h"
#include "steps/text/text_decisions.h"
#include "steps/text/text_pools.h"

namespace brimvale {

// The letters and king speeches live in the text bank (file offsets 0x36010
// to 0x3800F, which the game maps at $A000 to $BFFF).
inline constexpr std::int64_t kLetterPointerTable = 0x36784;  // seven addresses, Bowser's last
inline constexpr std::int32_t kTextAreaAddress = 0xB9D0;
inline constexpr std::int64_t kTextArea = kTextBank.offsetOf(kTextAreaAddress);
inline constexpr std::uint16_t kKingRoutineAddress = assembled::king_text::kOrigin;
inline constexpr std::int64_t kKingRoutine = kTextBank.offsetOf(kKingRoutineAddress);
inline constexpr std::int64_t kTextAreaEnd = kKingRoutine;  // the text area ends where the routine starts
// The king pointer tables, one byte per world, World 1 first.
inline constexpr std::uint16_t kKingLowTableAddress = assembled::king_text::kKingLowTable;
inline constexpr std::uint16_t kKingHighTableAddress = assembled::king_text::kKingHighTable;
inline constexpr std::int64_t kKingLowTable = kTextBank.offsetOf(kKingLowTableAddress);
inline constexpr std::int64_t kKingHighTable = kTextBank.offsetOf(kKingHighTableAddress);
inline constexpr std::int64_t kKingRoutineCall = 0x362A5;
static_assert(assembled::sameBank(assembled::king_text::kBank, kTextBank));
static_assert(kKingLowTable == 0x38000 && kKingHighTable == 0x38008,
              "the routine reads the tables the king step writes");

// The king text routine at kKingRoutineAddress (steps/text/asm/king_text.s),
// and the call to it. For $ED below 4 it takes the speech of the current
// world from the king pointer tables and skips the game's own speech lookup.
inline constexpr const auto& kKingTextRoutine = assembled::king_text::kBytes;
// In place of the game's load of the speech pointer.
inline constexpr std::array<std::uint8_t, 3> kKingRoutineCallBytes = jsr(kKingRoutineAddress);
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
// when kLetterRoundLimit rounds pass without a fit. When decisions is given,
// it receives the texts of the round that fitted.
std::vector<TextAttempt> writeLettersAndSpeeches(RomImage& rom, std::int64_t seed, const TextPools& pools,
                                                 text::LetterDecisions* decisions = nullptr);

// A king speech filled up to six rows, as it is encoded.
std::string fillKingSpeech(std::string_view speech);

}  // namespace brimvale

namespace brimvale::text {

// The letters step with the game's own pools.
LetterDecisions randomizePrincessLetters(RomImage& image, std::int64_t seed);

// The king step alone, writing from the text offset base (game address
// mbase) on; when the speeches do not fit it goes on with a fresh letters
// step, as the letters step's own rounds do.
void randomizeKingStrings(RomImage& image, std::int64_t seed, std::int32_t base, std::int32_t mbase);

}  // namespace brimvale::text
