/*
 * Builds images that the generation must refuse, each paired with part of the reason it gives. The
 * refused images are an empty image, a one-byte image, one cut a byte short, one without its
 * header, one with a World 3 table byte flipped, and fixture image 1 wrapped in a stored zip
 * archive assembled by hand.
 */
#include "support/bad_images.h"

#include "core/image_check.h"
#include "core/world_tables.h"
#include "support/synthetic_image.h"

namespace brimvale::test_support {

std::vector<std::uint8_t> zipHolding(const std::vector<std::uint8_t>& content) {
    // This is the standard CRC-32 (reflected polynomial 0xEDB88320, with initial and final
    // inversion), which the zip format records for each member.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const std::uint8_t b : content) {
        crc ^= b;
        for (int k = 0; k < 8; ++k) {
            // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
            // polynomial is applied without a branch.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    crc = ~crc;
    const std::string name = "game.nes";
    const auto size = static_cast<std::uint32_t>(content.size());
    std::vector<std::uint8_t> zip;
    // Writes v little-endian in the given number of bytes, as every zip field is stored.
    auto put = [&zip](std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) zip.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    // Local file header: version 20, no flags, method 0 (stored), zero time and date, then the
    // CRC, equal compressed and uncompressed sizes, and the name length.
    put(0x04034B50, 4);
    put(20, 2);
    put(0, 2);
    put(0, 2);
    put(0, 2);
    put(0, 2);
    put(crc, 4);
    put(size, 4);
    put(size, 4);
    put(name.size(), 2);
    put(0, 2);
    zip.insert(zip.end(), name.begin(), name.end());
    zip.insert(zip.end(), content.begin(), content.end());
    // The central directory starts right after the member's data, and the end record points back
    // to this offset.
    const auto central = static_cast<std::uint32_t>(zip.size());
    put(0x02014B50, 4);
    put(20, 2);
    put(20, 2);
    put(0, 2);
    put(0, 2);
    put(0, 2);
    put(0, 2);
    put(crc, 4);
    put(size, 4);
    put(size, 4);
    put(name.size(), 2);
    put(0, 2);
    put(0, 2);
    put(0, 2);
    put(0, 2);
    put(0, 4);
    put(0, 4);
    zip.insert(zip.end(), name.begin(), name.end());
    const auto centralSize = static_cast<std::uint32_t>(zip.size()) - central;
    // End of central directory: disk numbers 0, one entry on this disk and one in total, then the
    // directory's size and offset, and no comment.
    put(0x06054B50, 4);
    put(0, 2);
    put(0, 2);
    put(1, 2);
    put(1, 2);
    put(centralSize, 4);
    put(central, 4);
    put(0, 2);
    return zip;
}

std::vector<BadImage> badImages() {
    const auto image = buildSyntheticImage(1);
    const auto shortest = static_cast<std::size_t>(kMinimumImageSize);
    auto cut = image;
    cut.resize(shortest - 1);
    auto headerless = image;
    headerless.erase(headerless.begin(), headerless.begin() + kHeaderSize);
    auto tables = image;
    // Flipping the low bit of a single byte in the World 3 table is enough for the check to refuse
    // the image.
    tables[static_cast<std::size_t>(kWorldTableBases[2] + 3)] ^= 0x01;
    return {
        {"empty", {}, "empty"},
        {"one-byte", {0x4E}, "1 bytes, too few"},
        {"one-byte-short", cut, std::to_string(shortest - 1) + " bytes, too few"},
        {"headerless", headerless, "no iNES header"},
        {"zip", zipHolding(image), "zip archive"},
        {"tables", tables, "World 3"},
    };
}

}  // namespace brimvale::test_support
