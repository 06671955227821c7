#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace brimvale::test_support {

// SHA-256 of a byte run, for the golden digests of generated images.
std::array<std::uint8_t, 32> sha256(std::span<const std::uint8_t> bytes);
// The same as 64 lower-case hexadecimal digits.
std::string sha256Hex(std::span<const std::uint8_t> bytes);

}  // namespace brimvale::test_support
