#pragma once

#include <optional>
#include <string>

#include "core/rom_image.h"

namespace brimvale {

// The parts of the input check (generator/input_check.h) that belong to the
// steps which walk the tables, each defined beside its step: the level
// tables the level shuffle reads, and the enemy and object lists of every
// stage. Each returns the reason an image is refused.
std::optional<std::string> findLevelTableProblem(const RomImage& image);
std::optional<std::string> findStageListProblem(const RomImage& image);

}  // namespace brimvale
