#pragma once

#include <iosfwd>
#include <string>

namespace brimvale {

// --apply-patch PATCH --rom IMAGE: applies a received patch to the player's
// image and writes the output beside the image, named as the page names it.
// Standard output (out) receives only the path of the file written; the
// page's messages, the settings the patch names, their hash and the check
// against this version go to err. Returns 0 when the output was written
// (whatever the check found), 1 when the patch or a file was refused and
// nothing was written.
int runApplyPatch(const std::string& patchPath, const std::string& imagePath, std::ostream& out, std::ostream& err);

}  // namespace brimvale
