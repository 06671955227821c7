#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace brimvale::maps {

// Raw deflate (RFC 1951) of the bytes as one block with the fixed Huffman
// codes, matches found through a hash of three bytes over the last 32 KB.
// Small and the same in every build (the browser build has no zlib); map
// pictures repeat tile after tile, which this catches well enough.
std::vector<std::uint8_t> deflateFixed(std::span<const std::uint8_t> bytes);

}  // namespace brimvale::maps
