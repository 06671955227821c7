/*
 * Compresses bytes into one raw deflate block with the fixed Huffman codes, taking at each
 * position the longest match found, or a literal. A hash of the next three bytes indexes head, the
 * newest position with that hash, and previous links each position to the earlier one with the
 * same hash, giving chains walked newest first. BitWriter packs codes and extra bits in the order
 * deflate reads them.
 */
#include "maps/deflate.h"

#include <algorithm>
#include <array>

namespace brimvale::maps {

namespace {

// Deflate's shortest and longest match and its back-reference window; kHashBits sets 32768 hash
// heads.
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 258;
constexpr int kWindow = 32768;
constexpr int kHashBits = 15;
constexpr int kMaxChain = 48;  // candidates tried per position
constexpr int kNone = -1;

// clang-format off
constexpr std::array<int, 29> kLengthBase{3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59, 67,
                                          83, 99, 115, 131, 163, 195, 227, 258};
// A match of length L uses the last base not above L, symbol 257 plus its index, and L minus base
// in the extra bits; e.g. 20 takes base 19 (symbol 269) with 1 in 2 extra bits.
constexpr std::array<int, 29> kLengthExtra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5,
                                           5, 5, 5, 0};
// Distances work the same way; e.g. distance 100 takes base 97 (code 13) with 3 in 5 extra bits.
constexpr std::array<int, 30> kDistanceBase{1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257, 385, 513,
                                            769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> kDistanceExtra{0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10,
                                             10, 11, 11, 12, 12, 13, 13};
// clang-format on

class BitWriter {
public:
    // Bits in the order deflate reads them: the lowest bit first.
    void put(std::uint32_t value, int count) {
        // filled_ stays below 8 between calls, so the 64-bit buffer holds a full 32-bit value
        // above the bits still waiting.
        buffer_ |= static_cast<std::uint64_t>(value) << filled_;
        filled_ += count;
        while (filled_ >= 8) {
            out_.push_back(static_cast<std::uint8_t>(buffer_ & 0xFF));
            buffer_ >>= 8;
            filled_ -= 8;
        }
    }
    // A Huffman code goes out from its highest bit.
    void putCode(std::uint32_t code, int length) {
        std::uint32_t reversed = 0;
        // Reverses the code so that put, which sends the lowest bit first, sends the code's
        // highest bit first; e.g. 0b110 of length 3 becomes 0b011.
        for (int i = 0; i < length; ++i) reversed |= ((code >> i) & 1) << (length - 1 - i);
        put(reversed, length);
    }
    std::vector<std::uint8_t> finish() {
        // Flushes the final partial byte so the end-of-block code is not cut off.
        if (filled_ > 0) out_.push_back(static_cast<std::uint8_t>(buffer_ & 0xFF));
        return std::move(out_);
    }

private:
    std::vector<std::uint8_t> out_;
    std::uint64_t buffer_ = 0;
    int filled_ = 0;
};

// The fixed literal/length code of symbol 0 to 287.
void putSymbol(BitWriter& bits, int symbol) {
    // Symbols 0 to 143 take 8-bit codes from 0x30, 144 to 255 9-bit codes from 0x190, 256 to 279
    // 7-bit codes from 0, and 280 to 287 8-bit codes from 0xC0; e.g. byte 65 is code 0x71.
    if (symbol < 144) {
        bits.putCode(static_cast<std::uint32_t>(0x30 + symbol), 8);
    } else if (symbol < 256) {
        bits.putCode(static_cast<std::uint32_t>(0x190 + symbol - 144), 9);
    } else if (symbol < 280) {
        bits.putCode(static_cast<std::uint32_t>(symbol - 256), 7);
    } else {
        bits.putCode(static_cast<std::uint32_t>(0xC0 + symbol - 280), 8);
    }
}

void putMatch(BitWriter& bits, int length, int distance) {
    // Walks down from the largest base to the first not above the length; lengths are at least 3,
    // so the walk always stops.
    std::size_t l = kLengthBase.size() - 1;
    while (kLengthBase[l] > length) --l;
    putSymbol(bits, 257 + static_cast<int>(l));
    bits.put(static_cast<std::uint32_t>(length - kLengthBase[l]), kLengthExtra[l]);
    std::size_t d = kDistanceBase.size() - 1;
    while (kDistanceBase[d] > distance) --d;
    // In a fixed block, distance codes are plain 5-bit codes, sent highest bit first like the
    // Huffman codes.
    bits.putCode(static_cast<std::uint32_t>(d), 5);
    bits.put(static_cast<std::uint32_t>(distance - kDistanceBase[d]), kDistanceExtra[d]);
}

int hashAt(std::span<const std::uint8_t> b, std::size_t i) {
    const std::uint32_t v = (std::uint32_t{b[i]} << 16) | (std::uint32_t{b[i + 1]} << 8) | b[i + 2];
    // Keeps the top 15 bits of a multiplicative hash as the index into head; callers keep i + 2
    // inside the bytes.
    return static_cast<int>((v * 2654435761u) >> (32 - kHashBits));
}

}  // namespace

std::vector<std::uint8_t> deflateFixed(std::span<const std::uint8_t> bytes) {
    BitWriter bits;
    bits.put(1, 1);  // the last block
    bits.put(1, 2);  // fixed Huffman codes
    const int size = static_cast<int>(bytes.size());
    // head holds the newest position per hash; previous chains each position to the one before it
    // with the same hash, and kNone ends a chain.
    std::vector<int> head(std::size_t{1} << kHashBits, kNone);
    std::vector<int> previous(bytes.size(), kNone);
    const auto remember = [&](int at) {
        // Positions with fewer than three bytes left cannot start a match, so they are not hashed,
        // which also keeps hashAt in range.
        if (at + kMinMatch > size) return;
        const auto h = static_cast<std::size_t>(hashAt(bytes, static_cast<std::size_t>(at)));
        previous[static_cast<std::size_t>(at)] = head[h];
        head[h] = at;
    };

    int at = 0;
    while (at < size) {
        int bestLength = 0;
        int bestDistance = 0;
        if (at + kMinMatch <= size) {
            const int limit = std::min(kMaxMatch, size - at);
            int candidate = head[static_cast<std::size_t>(hashAt(bytes, static_cast<std::size_t>(at)))];
            // Candidates farther back than the window, or past kMaxChain tries, are dropped; hash
            // collisions only yield short lengths, since the bytes themselves are compared.
            for (int tries = 0; candidate != kNone && at - candidate <= kWindow && tries < kMaxChain; ++tries) {
                int length = 0;
                // The comparison may run into bytes at or after at, giving an overlapping match;
                // e.g. after one 'a', the run 'aaaa' matches at distance 1.
                while (length < limit && bytes[static_cast<std::size_t>(candidate + length)] ==
                                             bytes[static_cast<std::size_t>(at + length)]) {
                    ++length;
                }
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = at - candidate;
                    // A match of the full limit cannot be beaten, so the chain walk ends.
                    if (length == limit) break;
                }
                candidate = previous[static_cast<std::size_t>(candidate)];
            }
        }
        if (bestLength >= kMinMatch) {
            putMatch(bits, bestLength, bestDistance);
            // Every position inside the match is hashed too, so later matches can start from any
            // of them.
            for (int i = 0; i < bestLength; ++i) remember(at + i);
            at += bestLength;
        } else {
            putSymbol(bits, bytes[static_cast<std::size_t>(at)]);
            remember(at);
            ++at;
        }
    }
    putSymbol(bits, 256);  // end of block
    return bits.finish();
}

}  // namespace brimvale::maps
