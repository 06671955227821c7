#include "core/brimvale_generator.h"

namespace brimvale {

// Not built yet: the pipe reachability check.
bool BrimvaleGenerator::canReachAllPipes(std::int32_t) { return true; }

}  // namespace brimvale
