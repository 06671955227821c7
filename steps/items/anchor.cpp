#include "core/brimvale_generator.h"

namespace brimvale {

// Not built yet: the anchor ability.
void BrimvaleGenerator::reassignAnchor(std::int64_t) {}

}  // namespace brimvale
