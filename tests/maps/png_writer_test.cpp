/*
 * Checks that encodePng writes a palette PNG that a reader accepts, by splitting the file into its
 * chunks, checking each chunk's CRC and header fields, and, when zlib is present, inflating the
 * image data and comparing it with the rows a reader expects. Pictures are made by picture and the
 * expected rows by packedRows, at 4 or 8 bits a pixel. Pictures whose pixels, palette or size do
 * not agree must be refused with invalid_argument, and base64 must match the standard's test
 * strings.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/crc32.h"
#include "maps/png_writer.h"

#ifdef BRIMVALE_HAVE_ZLIB
#include <zlib.h>
#endif

namespace brimvale::maps {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Most significant byte first; bytes 00 00 01 00 give 256. at() throws if fewer than four bytes
// remain.
std::uint32_t bigEndian(const Bytes& b, std::size_t at) {
    return (std::uint32_t{b.at(at)} << 24) | (std::uint32_t{b.at(at + 1)} << 16) | (std::uint32_t{b.at(at + 2)} << 8) |
           b.at(at + 3);
}

struct Chunk {
    std::string type;
    Bytes data;
};

// Splits a PNG file into its chunks, checking each chunk's CRC-32.
std::vector<Chunk> chunks(const Bytes& png) {
    const Bytes signature{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    EXPECT_TRUE(std::equal(signature.begin(), signature.end(), png.begin()));
    std::vector<Chunk> out;
    // Each chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, so its CRC sits at
    // at + 8 + length and the next chunk starts 12 + length on.
    for (std::size_t at = 8; at < png.size();) {
        const std::uint32_t length = bigEndian(png, at);
        // The CRC covers the type and the data, but not the length.
        const auto typeAndData = std::span(png).subspan(at + 4, length + 4);
        EXPECT_EQ(bigEndian(png, at + 8 + length), crc32FromTable(typeAndData));
        out.push_back({std::string(typeAndData.begin(), typeAndData.begin() + 4),
                       Bytes(typeAndData.begin() + 4, typeAndData.end())});
        at += 12 + length;
    }
    return out;
}

// The rows as a PNG reader gets them: one filter byte, then the packed pixels.
Bytes packedRows(const IndexedPicture& p, int depth) {
    Bytes rows;
    for (int y = 0; y < p.height; ++y) {
        // Filter type 0 on every row: the bytes follow unchanged.
        rows.push_back(0);
        // At 4 bits two pixels share a byte, the first in the high nibble; a width of 3 gives per
        // row 0, p0 << 4 | p1, then p2 << 4.
        for (int x = 0; x < p.width; x += depth == 4 ? 2 : 1) {
            const auto at = static_cast<std::size_t>(y * p.width + x);
            if (depth == 8) {
                rows.push_back(p.pixels[at]);
            } else {
                rows.push_back(
                    static_cast<std::uint8_t>((p.pixels[at] << 4) | (x + 1 < p.width ? p.pixels[at + 1] : 0)));
            }
        }
    }
    return rows;
}

IndexedPicture picture(int width, int height, int colours) {
    IndexedPicture p{width, height, {}, {}};
    for (int i = 0; i < colours; ++i) p.palette.push_back(static_cast<std::uint32_t>(0x010203 * i));
    // Each row's pattern is shifted one step from the last; with width 3 and 4 colours, row 0 is
    // 0, 3, 2.
    for (int i = 0; i < width * height; ++i)
        p.pixels.push_back(static_cast<std::uint8_t>((i * 7 + i / width) % colours));
    return p;
}

TEST(PngWriter, WritesPicturesThatAPngReaderTakesBack) {
    struct Case {
        int width, height, colours, depth;
    };
    // Odd widths leave half a byte per row; a world of four screens needs
    // several stored blocks; 17 colours need a byte a pixel.
    for (const Case c :
         {Case{3, 2, 4, 4}, Case{1, 1, 1, 4}, Case{1024, 144, 16, 4}, Case{5, 3, 17, 8}, Case{300, 300, 256, 8}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const IndexedPicture p = picture(c.width, c.height, c.colours);
        const Bytes png = encodePng(p);
        const auto parts = chunks(png);
        // Exactly IHDR, PLTE, one IDAT and IEND, in that order.
        ASSERT_EQ(parts.size(), 4u);
        EXPECT_EQ(parts[0].type, "IHDR");
        EXPECT_EQ(bigEndian(parts[0].data, 0), static_cast<std::uint32_t>(c.width));
        EXPECT_EQ(bigEndian(parts[0].data, 4), static_cast<std::uint32_t>(c.height));
        // Bytes 8 and 9 of IHDR are bit depth and colour type.
        EXPECT_EQ(parts[0].data[8], c.depth);
        EXPECT_EQ(parts[0].data[9], 3);  // palette colour
        EXPECT_EQ(parts[1].type, "PLTE");
        // Three bytes a palette entry, with no padding.
        EXPECT_EQ(parts[1].data.size(), static_cast<std::size_t>(3 * c.colours));
        EXPECT_EQ(parts[2].type, "IDAT");
        EXPECT_EQ(parts[3].type, "IEND");
#ifdef BRIMVALE_HAVE_ZLIB
        const Bytes expected = packedRows(p, c.depth);
        Bytes inflated(expected.size() + 16);
        uLongf length = inflated.size();
        // IDAT holds zlib-wrapped data, so uncompress reads it, unlike the raw deflate elsewhere;
        // the 16 spare bytes let an overlong result be caught by the comparison.
        ASSERT_EQ(uncompress(inflated.data(), &length, parts[2].data.data(), parts[2].data.size()), Z_OK);
        inflated.resize(length);
        EXPECT_EQ(inflated, expected);
#endif
    }
}

TEST(PngWriter, RefusesPicturesThatDoNotAgree) {
    IndexedPicture p = picture(4, 4, 4);
    // One pixel fewer than width times height.
    p.pixels.pop_back();
    EXPECT_THROW(encodePng(p), std::invalid_argument);
    p = picture(4, 4, 4);
    // Index 4 with a palette of four entries.
    p.pixels[5] = 4;
    EXPECT_THROW(encodePng(p), std::invalid_argument);
    p.palette.clear();
    EXPECT_THROW(encodePng(p), std::invalid_argument);
    // A default picture has no size, pixels or palette.
    EXPECT_THROW(encodePng(IndexedPicture{}), std::invalid_argument);
}

TEST(PngWriter, Base64AsTheStandardGivesIt) {
    const std::vector<std::pair<std::string, std::string>> cases{{"", ""},
                                                                 {"f", "Zg=="},
                                                                 {"fo", "Zm8="},
                                                                 {"foo", "Zm9v"},
                                                                 {"foob", "Zm9vYg=="},
                                                                 {"fooba", "Zm9vYmE="},
                                                                 {"foobar", "Zm9vYmFy"},
                                                                 {"\xff\xfe\xfd", "//79"}};
    // Padding gives one or two '=' for one or two leftover bytes; the high bytes test the last
    // characters of the alphabet.
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(base64(Bytes(plain.begin(), plain.end())), encoded) << plain;
    }
}

}  // namespace
}  // namespace brimvale::maps
