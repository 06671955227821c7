/*
 * Checks that deflateFixed turns any input into raw deflate data that zlib reads back unchanged,
 * and that each non-empty result stays within a set fraction of its input's size. The inputs come
 * from repeated, which tiles one random unit, so the period sets how far back the matches lie.
 * Without zlib the test is skipped rather than failed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/random_source.h"
#include "maps/deflate.h"

#ifdef BRIMVALE_HAVE_ZLIB
#include <zlib.h>
#endif

namespace brimvale::maps {
namespace {

using Bytes = std::vector<std::uint8_t>;

#ifdef BRIMVALE_HAVE_ZLIB
// zlib's own reading of raw deflate data.
Bytes inflateRaw(const Bytes& deflated, std::size_t expected) {
    z_stream z{};
    // Negative window bits tell zlib to expect raw deflate with no header or checksum, as
    // deflateFixed writes it.
    EXPECT_EQ(inflateInit2(&z, -15), Z_OK);
    // The spare 64 bytes let a slightly overlong result come out whole and fail the comparison
    // below.
    Bytes out(expected + 64);
    z.next_in = const_cast<Bytef*>(deflated.data());
    z.avail_in = static_cast<uInt>(deflated.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    // One Z_FINISH call must reach the last block; a short or damaged stream stops before it.
    EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END) << (z.msg ? z.msg : "");
    EXPECT_EQ(z.avail_in, 0u);  // nothing after the last block
    out.resize(z.total_out);
    inflateEnd(&z);
    return out;
}
#endif

// period must not be zero; for example, size 5 and period 2 give u0 u1 u0 u1 u0, and size equal to
// period gives bytes with no repeats.
Bytes repeated(std::size_t size, std::size_t period, std::int64_t seed) {
    RandomSource random(seed);
    Bytes unit(period);
    for (auto& b : unit) b = static_cast<std::uint8_t>(random.draw());
    Bytes out(size);
    for (std::size_t i = 0; i < size; ++i) out[i] = unit[i % period];
    return out;
}

TEST(Deflate, ZlibReadsBackEveryKindOfInput) {
#ifndef BRIMVALE_HAVE_ZLIB
    GTEST_SKIP() << "no zlib in this build to read the data back";
#else
    struct Case {
        std::string name;
        Bytes bytes;
        double atMost;  // compressed size / input size
    };
    Bytes mixed = repeated(50000, 50000, 3);  // random: literals of every value
    const Bytes runs = repeated(50000, 7, 4);
    mixed.insert(mixed.end(), runs.begin(), runs.end());
    // A 40000-byte period is longer than deflate's 32768-byte window, so that case, like pure
    // random bytes, may grow a little past its input.
    const std::vector<Case> cases{
        {"empty", {}, 100},
        {"one byte", {0xFF}, 100},
        {"two bytes", {1, 2}, 100},
        {"one value, far longer than the longest match", Bytes(100000, 0x45), 0.01},
        {"random", repeated(70000, 70000, 1), 1.2},
        {"a map row's period", repeated(200000, 513, 2), 0.05},
        {"a period beyond the window", repeated(100000, 40000, 5), 1.2},
        {"random, then short runs", mixed, 0.8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes deflated = deflateFixed(c.bytes);
        EXPECT_EQ(inflateRaw(deflated, c.bytes.size()), c.bytes);
        // Empty input has no ratio to bound, but its round trip above still has to match.
        if (!c.bytes.empty()) {
            EXPECT_LE(static_cast<double>(deflated.size()), c.atMost * static_cast<double>(c.bytes.size()));
        }
    }
#endif
}

}  // namespace
}  // namespace brimvale::maps
