#include "core/crc32.h"

#include <array>
#include <limits>

#if defined(BRIMVALE_HAVE_LIBDEFLATE)
#include <libdeflate.h>
#elif defined(BRIMVALE_HAVE_ZLIB)
#include <zlib.h>
#endif

namespace brimvale {

namespace {

constexpr std::uint32_t kPolynomial = 0xEDB88320u;

constexpr std::array<std::uint32_t, 256> makeTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1u) != 0 ? kPolynomial ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}
constexpr std::array<std::uint32_t, 256> kTable = makeTable();
static_assert(kTable[1] == 0x77073096u && kTable[255] == 0x2D02EF8Du);

}  // namespace

std::uint32_t crc32FromTable(std::span<const std::uint8_t> bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (const std::uint8_t b : bytes) {
        c = kTable[(c ^ b) & 0xFFu] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
#if defined(BRIMVALE_HAVE_LIBDEFLATE)
    return static_cast<std::uint32_t>(libdeflate_crc32(0, bytes.data(), bytes.size()));
#elif defined(BRIMVALE_HAVE_ZLIB)
    uLong c = ::crc32(0L, Z_NULL, 0);
    // zlib takes a 32-bit length; feed larger inputs in pieces.
    constexpr std::size_t kPiece = std::numeric_limits<uInt>::max();
    while (!bytes.empty()) {
        const std::size_t n = bytes.size() < kPiece ? bytes.size() : kPiece;
        c = ::crc32(c, bytes.data(), static_cast<uInt>(n));
        bytes = bytes.subspan(n);
    }
    return static_cast<std::uint32_t>(c);
#else
    return crc32FromTable(bytes);
#endif
}

}  // namespace brimvale
