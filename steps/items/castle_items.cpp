#include "core/brimvale_generator.h"

namespace brimvale {

// Not built yet: the castle items.
void BrimvaleGenerator::randomizeCastleItems(std::int64_t) {}

}  // namespace brimvale
