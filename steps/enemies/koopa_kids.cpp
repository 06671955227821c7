#include "core/brimvale_generator.h"

namespace brimvale {

// Not built yet: the Koopa Kid hit points.
void BrimvaleGenerator::randomizeKoopaKidHP(std::int64_t) {}

// Not built yet: the Koopa Kid earthquakes.
void BrimvaleGenerator::swapKoopaKidEarthquakes(std::int64_t) {}

}  // namespace brimvale
