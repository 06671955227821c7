#include "core/brimvale_generator.h"

namespace brimvale {

// Not built yet: the overworld pipe shuffle.
void BrimvaleGenerator::randomizeOverworldPipes(std::int64_t) {}

}  // namespace brimvale
