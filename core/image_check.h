#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/rom_image.h"

namespace brimvale {

// The highest file offset that a fixed write of the generation reaches (the
// last byte of the hash code's sprite table). An image must reach past it.
inline constexpr std::int64_t kHighestFixedOffset = 0x3E96F;
inline constexpr std::int64_t kMinimumImageSize = kHighestFixedOffset + 1;
inline constexpr std::int64_t kHeaderSize = 16;

// The one check an input image passes before any step runs. Returns the
// reason an image is refused, or nothing for an image the steps can work on.
std::optional<std::string> findImageProblem(const RomImage& image);

// The parts of that check that belong to the steps which walk the tables;
// each lives beside its step.
std::optional<std::string> findLevelTableProblem(const RomImage& image);
std::optional<std::string> findStageListProblem(const RomImage& image);

}  // namespace brimvale
