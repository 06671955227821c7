#include "support/synthetic_image.h"

namespace brimvale::testing {

// Not built yet: the items tables of the synthetic image.
void addItemData(SyntheticGame&) {}

}  // namespace brimvale::testing
