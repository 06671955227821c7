#include "core/brimvale_generator.h"

namespace brimvale {

// Not built yet: the map Hammer Bros.
void BrimvaleGenerator::randomizeHammerBros(std::int64_t) {}

// Not built yet: the hammer-breakable locks.
void BrimvaleGenerator::hammerTheLocks() {}

}  // namespace brimvale
