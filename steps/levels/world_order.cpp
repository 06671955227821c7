#include "core/brimvale_generator.h"

namespace brimvale {

// Not built yet: the world order.
void BrimvaleGenerator::shuffleWorldOrder(std::int64_t) {}

}  // namespace brimvale
