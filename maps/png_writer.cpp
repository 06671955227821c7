/*
 * Encodes a palette picture as a PNG file, and turns bytes into Base64 and a PNG data: URI.
 * encodePng checks the picture, then packs each row behind a zero filter byte, at 4 or 8 bits per
 * pixel. It wraps the rows in a zlib stream (deflateFixed data plus an Adler-32 checksum) and
 * writes the IHDR, PLTE, IDAT and IEND chunks in that order, each through putChunk. pngDataUri
 * chains encodePng and base64.
 */
#include "maps/png_writer.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "core/crc32.h"
#include "maps/deflate.h"

namespace brimvale::maps {

namespace {

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr std::uint32_t kAdlerModulus = 65521;

// Appends the four bytes of value, most significant first. PNG lengths, sizes and checksums and
// the zlib trailer are all stored this way.
void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Length, type, data and the CRC-32 of type and data.
void putChunk(std::vector<std::uint8_t>& out, const char (&type)[5], std::span<const std::uint8_t> data) {
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    // typeAt marks where the type starts, so the CRC covers type and data but not the length. The
    // span is taken after both inserts, so it sees the final buffer.
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putBigEndian(out, crc32(std::span(out).subspan(typeAt)));
}

// Adler-32 of the uncompressed bytes, kept modulo kAdlerModulus after every byte. Example: the
// single byte 65 gives a = 66 and b = 66, so the result is 0x00420042. An empty input gives 1.
std::uint32_t adler32(std::span<const std::uint8_t> bytes) {
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const std::uint8_t byte : bytes) {
        a = (a + byte) % kAdlerModulus;
        b = (b + a) % kAdlerModulus;
    }
    return (b << 16) | a;
}

// A zlib stream: header, deflate data, Adler-32 of the raw bytes.
std::vector<std::uint8_t> zlibStream(std::span<const std::uint8_t> raw) {
    std::vector<std::uint8_t> out{0x78, 0x01};
    const std::vector<std::uint8_t> deflated = deflateFixed(raw);
    out.insert(out.end(), deflated.begin(), deflated.end());
    putBigEndian(out, adler32(raw));
    return out;
}

}  // namespace

std::vector<std::uint8_t> encodePng(const IndexedPicture& picture) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height)) {
        throw std::invalid_argument("a picture's pixels do not fill its width and height");
    }
    // Pixels are one byte each, so the palette holds at most 256 colours. An empty palette would
    // leave PLTE empty.
    if (picture.palette.empty() || picture.palette.size() > 256) {
        throw std::invalid_argument("a picture's palette must hold 1 to 256 colours");
    }
    const auto colours = picture.palette.size();
    if (std::any_of(picture.pixels.begin(), picture.pixels.end(), [&](std::uint8_t p) { return p >= colours; })) {
        throw std::invalid_argument("a picture's pixel names a colour outside its palette");
    }
    // Up to 16 colours fit a 4-bit index, which halves the row size. With 17 colours or more,
    // every pixel takes a whole byte.
    const int depth = colours <= 16 ? 4 : 8;
    const auto width = static_cast<std::size_t>(picture.width);
    // At 4 bits an odd width rounds up. Example: width 3 needs (3 + 1) / 2 = 2 bytes.
    const std::size_t rowBytes = depth == 4 ? (width + 1) / 2 : width;

    std::vector<std::uint8_t> raw;
    // Each row is one filter byte followed by rowBytes bytes of pixel data.
    raw.reserve((rowBytes + 1) * static_cast<std::size_t>(picture.height));
    for (int y = 0; y < picture.height; ++y) {
        raw.push_back(0);  // filter: none
        const std::uint8_t* row = picture.pixels.data() + static_cast<std::size_t>(y) * width;
        if (depth == 8) {
            raw.insert(raw.end(), row, row + width);
            continue;
        }
        // Two pixels go into each byte, the left one in the high nibble. Example: the pixels 5, 7,
        // 2 pack into 0x57, 0x20, since a missing right pixel is 0.
        for (std::size_t x = 0; x < width; x += 2) {
            const std::uint8_t right = x + 1 < width ? row[x + 1] : 0;
            raw.push_back(static_cast<std::uint8_t>((row[x] << 4) | right));
        }
    }

    std::vector<std::uint8_t> png(kSignature.begin(), kSignature.end());
    std::vector<std::uint8_t> header;
    putBigEndian(header, static_cast<std::uint32_t>(picture.width));
    putBigEndian(header, static_cast<std::uint32_t>(picture.height));
    // After width and height come the bit depth, colour type 3 (indexed), and then compression,
    // filter and interlace methods, all 0.
    header.insert(header.end(), {static_cast<std::uint8_t>(depth), 3, 0, 0, 0});
    putChunk(png, "IHDR", header);
    std::vector<std::uint8_t> palette;
    // Each 0xRRGGBB entry becomes three bytes: red, green, blue.
    for (const std::uint32_t rgb : picture.palette) {
        palette.insert(palette.end(), {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                                       static_cast<std::uint8_t>(rgb)});
    }
    putChunk(png, "PLTE", palette);
    putChunk(png, "IDAT", zlibStream(raw));
    putChunk(png, "IEND", {});
    return png;
}

// Each 3 bytes become 4 digits of 6 bits each. Example: the single byte 0xFF gives v = 0xFF0000,
// which encodes as "/w==".
std::string base64(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // The output length is the input length rounded up to whole groups of 3, times 4/3. Example: 4
    // bytes give 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += {kDigits[(v >> 18) & 63], kDigits[(v >> 12) & 63], kDigits[(v >> 6) & 63], kDigits[v & 63]};
    }
    // One leftover byte yields two digits and "==". Two leftover bytes yield three digits and "=".
    if (const std::size_t rest = bytes.size() - i; rest > 0) {
        const std::uint32_t v = (bytes[i] << 16) | (rest == 2 ? bytes[i + 1] << 8 : 0);
        out += {kDigits[(v >> 18) & 63], kDigits[(v >> 12) & 63], rest == 2 ? kDigits[(v >> 6) & 63] : '=', '='};
    }
    return out;
}

std::string pngDataUri(const IndexedPicture& picture) { return "data:image/png;base64," + base64(encodePng(picture)); }

}  // namespace brimvale::maps
