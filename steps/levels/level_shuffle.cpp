#include "core/brimvale_generator.h"

namespace brimvale {

// Not built yet: the level shuffle driver.
void BrimvaleGenerator::shuffleLevels(std::int64_t, bool, bool, bool, bool, bool, bool, bool) {}

// Not built yet: the level-set shuffle.
void BrimvaleGenerator::shuffleLevelSet(std::int64_t, std::vector<int>, bool, bool, bool) {}

}  // namespace brimvale
