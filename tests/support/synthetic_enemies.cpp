#include "support/synthetic_image.h"

namespace brimvale::testing {

// Not built yet: the enemies tables of the synthetic image.
void addEnemyData(SyntheticGame&) {}

}  // namespace brimvale::testing
