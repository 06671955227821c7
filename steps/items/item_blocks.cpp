#include "core/brimvale_generator.h"

namespace brimvale {

// Not built yet: the item blocks.
void BrimvaleGenerator::randomizeItemBlocks(std::int64_t) {}

}  // namespace brimvale
