#include "core/brimvale_generator.h"

namespace brimvale {

// Not built yet: the airship pointers that follow the castles.
void BrimvaleGenerator::shuffleAirshipSpots(std::vector<int>) {}

}  // namespace brimvale
