#include "core/brimvale_generator.h"

namespace brimvale {

// Not built yet: the Hammer Bros battle terrain.
void BrimvaleGenerator::randomizeHammerSpots(std::int64_t) {}

}  // namespace brimvale
