#include "core/brimvale_generator.h"

namespace brimvale {

// Not built yet: the bonus-world shuffle.
void BrimvaleGenerator::shuffleBonusWorlds(std::int64_t) {}

// Not built yet: the bonus-world write-back.
void BrimvaleGenerator::writeBonusWorldInfo() {}

}  // namespace brimvale
