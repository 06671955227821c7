#include "core/brimvale_generator.h"

namespace brimvale {

// Not built yet: the airship autoscroll patch.
void BrimvaleGenerator::removeShipAutoscrollers() {}

// Not built yet: the stage autoscroll patch.
void BrimvaleGenerator::removeAutoscrollers() {}

}  // namespace brimvale
