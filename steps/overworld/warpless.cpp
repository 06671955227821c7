#include "core/brimvale_generator.h"

namespace brimvale {

// Not built yet: the warpless game.
void BrimvaleGenerator::makeWarpless(std::int64_t) {}

}  // namespace brimvale
