#pragma once

#include <cstdint>
#include <span>

namespace brimvale {

// CRC-32 as zip, PNG and the patch formats use it (reflected polynomial
// 0xEDB88320, initial and final value 0xFFFFFFFF). Uses libdeflate or zlib
// where the build has them, the table below where it has neither.
std::uint32_t crc32(std::span<const std::uint8_t> bytes);

// The same checksum from a table of 256 entries, for builds without zlib.
std::uint32_t crc32FromTable(std::span<const std::uint8_t> bytes);

// The checksum of A followed by B from the checksums of A and B and the
// length of B, without reading either again.
std::uint32_t crc32Combine(std::uint32_t crcA, std::uint32_t crcB, std::uint64_t lengthB);

}  // namespace brimvale
