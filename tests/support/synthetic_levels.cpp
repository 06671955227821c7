#include "support/synthetic_image.h"

namespace brimvale::testing {

// Not built yet: the levels tables of the synthetic image.
void shapeLevelEntries(SyntheticGame&) {}

// Not built yet: the levels tables of the synthetic image.
void addLevelData(SyntheticGame&) {}

}  // namespace brimvale::testing
