#include "core/brimvale_generator.h"

namespace brimvale {

// Not built yet: the stage music.
void BrimvaleGenerator::randomizeMusic(std::int64_t) {}

}  // namespace brimvale
