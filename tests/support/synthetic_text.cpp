#include "support/synthetic_image.h"

namespace brimvale::testing {

// Not built yet: the text tables of the synthetic image.
void addTextData(SyntheticGame&) {}

}  // namespace brimvale::testing
