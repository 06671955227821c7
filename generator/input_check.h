#pragma once

#include <optional>
#include <string>

#include "core/image_check.h"
#include "core/rom_image.h"

namespace brimvale {

// The one check an input image passes before any step runs: its shape
// (zip file, size, header, world count), then the level tables and the stage
// lists the steps walk. Returns the reason an image is refused, or nothing
// for an image the steps can work on.
std::optional<std::string> findImageProblem(const RomImage& image);

}  // namespace brimvale
