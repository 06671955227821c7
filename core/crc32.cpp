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

// Eight tables, for eight bytes a step: table k gives the checksum of a byte
// followed by k zero bytes. The first is the usual table of 256 entries.
using Tables = std::array<std::array<std::uint32_t, 256>, 8>;
constexpr Tables makeTables() {
    Tables tables{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1u) != 0 ? kPolynomial ^ (c >> 1) : c >> 1;
        }
        tables[0][n] = c;
    }
    for (std::size_t k = 1; k < tables.size(); ++k) {
        for (std::size_t n = 0; n < 256; ++n) {
            const std::uint32_t c = tables[k - 1][n];
            tables[k][n] = tables[0][c & 0xFFu] ^ (c >> 8);
        }
    }
    return tables;
}
constexpr Tables kTables = makeTables();
constexpr const std::array<std::uint32_t, 256>& kTable = kTables[0];
static_assert(kTable[1] == 0x77073096u && kTable[255] == 0x2D02EF8Du);

// a * b modulo the polynomial, both in the reflected bit order.
constexpr std::uint32_t multiplyModP(std::uint32_t a, std::uint32_t b) {
    std::uint32_t m = 1u << 31;
    std::uint32_t p = 0;
    while (m != 0) {
        if ((a & m) != 0) {
            p ^= b;
        }
        m >>= 1;
        b = (b & 1u) != 0 ? (b >> 1) ^ kPolynomial : b >> 1;
    }
    return p;
}

// x^(2^k) modulo the polynomial for k = 0 .. 31.
constexpr std::array<std::uint32_t, 32> makePowers() {
    std::array<std::uint32_t, 32> powers{};
    powers[0] = 1u << 30;  // x^1
    for (std::size_t k = 1; k < powers.size(); ++k) {
        powers[k] = multiplyModP(powers[k - 1], powers[k - 1]);
    }
    return powers;
}
constexpr std::array<std::uint32_t, 32> kPowers = makePowers();

}  // namespace

std::uint32_t crc32Combine(std::uint32_t crcA, std::uint32_t crcB, std::uint64_t lengthB) {
    // crcA moved past lengthB bytes: times x^(8 lengthB).
    std::uint32_t shift = 1u << 31;  // x^0
    std::size_t k = 3;
    for (std::uint64_t n = lengthB; n != 0; n >>= 1, ++k) {
        if ((n & 1u) != 0) {
            shift = multiplyModP(kPowers[k % kPowers.size()], shift);
        }
    }
    return multiplyModP(shift, crcA) ^ crcB;
}

std::uint32_t crc32FromTable(std::span<const std::uint8_t> bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    // Eight bytes a step (the browser's build has no zlib), then the rest
    // one by one.
    while (bytes.size() >= 8) {
        const auto* b = bytes.data();
        const std::uint32_t low = c ^ (static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                                       static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24);
        c = kTables[7][low & 0xFFu] ^ kTables[6][(low >> 8) & 0xFFu] ^ kTables[5][(low >> 16) & 0xFFu] ^
            kTables[4][low >> 24] ^ kTables[3][b[4]] ^ kTables[2][b[5]] ^ kTables[1][b[6]] ^ kTables[0][b[7]];
        bytes = bytes.subspan(8);
    }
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
