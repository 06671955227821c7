#include "core/brimvale_generator.h"

namespace brimvale {

// Not built yet: the princess and Bowser letters.
void BrimvaleGenerator::randomizePrincessLetters(std::int64_t) {}

// Not built yet: the king speeches.
void BrimvaleGenerator::randomizeKingStrings(std::int64_t, std::int32_t, std::int32_t) {}

}  // namespace brimvale
