#include "core/brimvale_generator.h"

namespace brimvale {

// Not built yet: the chest items.
void BrimvaleGenerator::shuffleHammerBrosItems(std::int64_t) {}

}  // namespace brimvale
