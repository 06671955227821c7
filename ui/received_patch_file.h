#pragma once

#include <string>

#include "ui/received_patch.h"

namespace brimvale {

// A received patch applied to image files on disk, as the command line and
// the window do it: both files read whole, the output named as
// applyReceivedPatch names it and written beside the image under the file
// rules of every output (never over the image, the patch or anything that
// is not a regular file; whole or not at all).
struct ReceivedPatchFile {
    ReceivedPatch received;  // what the patch was and said; its verdict is refused when nothing was written
    std::string outputPath;  // the file written; empty when nothing was
    std::string detail;      // the reason under a refusal's message, if any
};

ReceivedPatchFile applyReceivedPatchFile(const std::string& imagePath, const std::string& patchPath);

}  // namespace brimvale
