#include "core/brimvale_generator.h"

namespace brimvale {

// Not built yet: the warp zone destinations.
void BrimvaleGenerator::randomizeWhistleWorlds(std::int64_t) {}

}  // namespace brimvale
