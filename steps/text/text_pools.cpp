/*
 * Hands out the three text pools as spans over the fixed tables of princess letters, Bowser
 * letters and king speeches.
 */
#include "steps/text/text_pools.h"

#include "steps/text/king_speech_pool.h"
#include "steps/text/letter_pool.h"

namespace brimvale {

std::span<const std::string_view> princessLetterPool() { return kPrincessLetters; }

std::span<const std::string_view> bowserLetterPool() { return kBowserLetters; }

std::span<const std::string_view> kingSpeechPool() { return kKingSpeeches; }

}  // namespace brimvale
