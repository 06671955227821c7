#include "core/brimvale_generator.h"

namespace brimvale {

// Not built yet: the card layout.
void BrimvaleGenerator::shuffleNGame(std::int64_t) {}

// Not built yet: the card prizes.
void BrimvaleGenerator::randomizeNGamePrizes(std::int64_t) {}

}  // namespace brimvale
