/*
 * Writes the position clamp routine into its bank, then the JSR that calls it.
 */
#include "steps/patches/standing_fixes.h"

namespace brimvale::patches {

void fixBugs(RomImage& image) {
    image.writeBytes(kPositionClampOffset, kPositionClamp);
    image.writeBytes(kPositionClampCallOffset, kPositionClampCall);
}

}  // namespace brimvale::patches
