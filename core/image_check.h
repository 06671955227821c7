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

// The first part of the input check (generator/input_check.h), which needs
// no step: a zip file, the size, the header and the world count. Returns the
// reason an image is refused.
std::optional<std::string> findImageShapeProblem(const RomImage& image);

}  // namespace brimvale
