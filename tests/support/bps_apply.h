#pragma once

#include "core/bps_patch.h"

namespace brimvale::test_support {

// The tests apply patches with the program's own checked applier.
using brimvale::applyBpsPatch;
using brimvale::BpsApplied;

}  // namespace brimvale::test_support
