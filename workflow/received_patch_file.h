#pragma once

#include <string>

#include "workflow/received_patch.h"

namespace brimvale {

// A received patch applied to image files on disk, as the command line and
// the window do it: both files read whole, the output named as
// applyReceivedPatch names it and written beside the image under the file
// rules of every output (never over the image, the patch or anything that
// is not a regular file; whole or not at all). No existing file is ever
// replaced: a verified game whose name is taken by a file holding the same
// game leaves that file as it is, one holding anything else refuses the
// patch; a game that is not verified goes to the first free name of
// notVerifiedName. The hash symbols are read from the file written.
struct ReceivedPatchFile {
    ReceivedPatch received;  // what the patch was and said; its verdict is refused when nothing was written
    std::string outputPath;  // the file written (or found holding the same game); empty when none
    std::string detail;      // a line under a refusal's reason, if any
};

ReceivedPatchFile applyReceivedPatchFile(const std::string& imagePath, const std::string& patchPath);

}  // namespace brimvale
