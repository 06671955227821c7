#include "support/synthetic_image.h"

namespace brimvale::testing {

// Not built yet: the overworld tables of the synthetic image.
void addOverworldData(SyntheticGame&) {}

}  // namespace brimvale::testing
