#include "core/brimvale_generator.h"

namespace brimvale {

// Not built yet: the stage enemies.
void BrimvaleGenerator::randomizeEnemies(std::int64_t) {}

}  // namespace brimvale
