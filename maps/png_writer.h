#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace brimvale::maps {

// A palette picture: one palette index per pixel, row by row.
struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> palette;  // 0xRRGGBB, at most 256 entries
    std::vector<std::uint8_t> pixels;    // width * height indices into palette
};

// The picture as a PNG file (colour type 3, 4 bits per pixel for up to 16
// colours, 8 otherwise). The image data are compressed by deflateFixed, so the
// file is the same in the native and the browser build, which has no zlib.
// Throws std::invalid_argument on a picture whose sizes, palette or indices
// do not agree.
std::vector<std::uint8_t> encodePng(const IndexedPicture& picture);

// Base64 (RFC 4648, with padding), for data: URIs.
std::string base64(std::span<const std::uint8_t> bytes);

// "data:image/png;base64,..." of the picture.
std::string pngDataUri(const IndexedPicture& picture);

}  // namespace brimvale::maps
