#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "generator/brimvale_generator.h"

namespace brimvale::test_support {

// A game made in memory from an image's bytes, as the door makes one: the
// bytes prepared, then the generator's one in-memory entry. Nothing (the
// reason in lastError()) when the generation fails.
inline std::optional<std::vector<std::uint8_t>> randomize(BrimvaleGenerator& generator, const PreparedImage& image,
                                                          std::int64_t seed, const std::string& flags,
                                                          const GameOptions& options) {
    std::vector<std::uint8_t> output;
    if (!generator.randomizeImageInto(image, output, seed, flags, options)) {
        return std::nullopt;
    }
    return output;
}
// The same from the bytes alone, prepared for this one game.
inline std::optional<std::vector<std::uint8_t>> randomize(BrimvaleGenerator& generator,
                                                          std::span<const std::uint8_t> image, std::int64_t seed,
                                                          const std::string& flags, const GameOptions& options) {
    return randomize(generator, generator.prepareInput({image.begin(), image.end()}), seed, flags, options);
}

}  // namespace brimvale::test_support
