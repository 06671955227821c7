#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/rom_image.h"

// Reading a table of bytes out of an image: a run of consecutive bytes, or
// the bytes at a list of places.

namespace brimvale {

template <std::size_t N>
void readRun(const RomImage& image, std::int64_t from, std::array<std::uint8_t, N>& into) {
    for (std::size_t k = 0; k < N; ++k) {
        into[k] = image.byte(from + static_cast<std::int64_t>(k));
    }
}

template <std::size_t N>
void readPlaces(const RomImage& image, const std::array<std::int64_t, N>& places, std::array<std::uint8_t, N>& into) {
    for (std::size_t k = 0; k < N; ++k) {
        into[k] = image.byte(places[k]);
    }
}

}  // namespace brimvale
