/*
 * Turns raw fuzzer bytes into a GenerationCase and turns options, seed and patches back into such
 * bytes, both following the layout described in the header. ByteReader hands out bytes in order
 * and yields zero once the data runs out, so any byte string decodes; putLittleEndian is its
 * writing counterpart. Encoding and decoding both walk kFuzzSwitches, so bit i always maps to the
 * same member. The caller passes in the images built by buildFuzzImages, and there must be at
 * least one, since the fixture byte is taken modulo their count.
 */
#include "support/fuzz_inputs.h"

#include <algorithm>

#include "core/image_check.h"
#include "support/synthetic_image.h"
#include "workflow/flags_code.h"

namespace brimvale::test_support {

// The order of the switch rows, which saved fuzz inputs rely on.
const std::array<bool GameOptions::*, 25> kFuzzSwitches = [] {
    // Reads rows 0 to 24 of kOptionSwitches, so that table needs at least 25 rows.
    std::array<bool GameOptions::*, 25> members{};
    for (std::size_t i = 0; i < members.size(); ++i) members[i] = kOptionSwitches[i].member;
    return members;
}();

namespace {

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> data) : data_(data) {}
    // Past the end it returns 0 without advancing, so every further read also yields zero.
    std::uint8_t next() { return at_ < data_.size() ? data_[at_++] : 0; }
    // Byte i fills bits 8i to 8i+7: with count 2, the bytes 0x34 then 0x12 give 0x1234.
    std::uint64_t nextLittleEndian(int count) {
        std::uint64_t v = 0;
        for (int i = 0; i < count; ++i) {
            v |= std::uint64_t{next()} << (8 * i);
        }
        return v;
    }
    std::size_t left() const { return data_.size() - std::min(at_, data_.size()); }

private:
    std::span<const std::uint8_t> data_;
    std::size_t at_ = 0;
};

// Writes the low byte first and drops any bits above count bytes: 0x01000005 with count 3 writes
// 05 00 00.
void putLittleEndian(std::vector<std::uint8_t>& out, std::uint64_t v, int count) {
    for (int i = 0; i < count; ++i) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

}  // namespace

// Keeps the order of kFuzzFixtureSeeds, so fixture byte b selects the image of seed
// kFuzzFixtureSeeds[b % 4].
std::vector<std::vector<std::uint8_t>> buildFuzzImages() {
    std::vector<std::vector<std::uint8_t>> images;
    for (const std::uint32_t seed : kFuzzFixtureSeeds) {
        images.push_back(buildSyntheticImage(seed));
    }
    return images;
}

std::string flagsTextOf(const GameOptions& options) { return encodeFlags(flagsValueOf(switchesOf(options))); }

GenerationCase decodeGenerationInput(std::span<const std::uint8_t> data,
                                     const std::vector<std::vector<std::uint8_t>>& images) {
    ByteReader in(data);
    GenerationCase c;
    // Bit i sets the member kFuzzSwitches[i]; bits 25 to 31 are read but ignored.
    const auto switches = static_cast<std::uint32_t>(in.nextLittleEndian(4));
    for (std::size_t i = 0; i < kFuzzSwitches.size(); ++i) {
        c.options.*(kFuzzSwitches[i]) = ((switches >> i) & 1u) != 0;
    }
    c.options.tunicColor = static_cast<std::int8_t>(in.next());
    c.seed = static_cast<std::int64_t>(in.nextLittleEndian(8));
    const std::uint8_t fixture = in.next();
    const std::uint8_t lengthMode = in.next();
    const std::uint8_t flagsMode = in.next();

    // For example, fixture byte 6 gives 6 % 4 = 2, which is the image of seed 3.
    c.image = images.at(fixture % images.size());
    if (lengthMode == 0xFF) {
        c.image.resize(static_cast<std::size_t>(kMinimumImageSize - 1));
    } else if (lengthMode == 0xFE) {
        c.image.resize(static_cast<std::size_t>(kMinimumImageSize));
    } else if (lengthMode >= 0xF0) {
        // Multiplies before dividing: 0xF8 keeps 8/16, half the image, and 0xF0 empties it.
        c.image.resize(c.image.size() * static_cast<std::size_t>(lengthMode - 0xF0) / 16);
    }

    // Bit 7 takes precedence; otherwise only the low three bits count, giving 0 to 7 raw bytes
    // that are read before any patch bytes.
    if ((flagsMode & 0x80) != 0) {
        c.flags = flagsTextOf(c.options);
    } else {
        for (int i = 0; i < (flagsMode & 7); ++i) {
            c.flags.push_back(static_cast<char>(in.next()));
        }
    }

    // Remaining bytes are read as four-byte patches, and a partial last patch is padded with
    // zeros; with an empty image they are consumed but change nothing.
    while (in.left() > 0) {
        const auto offset = static_cast<std::uint32_t>(in.nextLittleEndian(3));
        const std::uint8_t value = in.next();
        if (!c.image.empty()) {
            c.image[offset % c.image.size()] = value;
        }
    }
    return c;
}

// The flags byte is always 0x80, so decoding rebuilds the flags text from the switches, and the
// default lengthMode 0 keeps the whole image.
std::vector<std::uint8_t> encodeGenerationInput(const GameOptions& options, std::int64_t seed,
                                                std::uint8_t fixtureIndex, const std::vector<FuzzPatch>& patches,
                                                std::uint8_t lengthMode) {
    std::vector<std::uint8_t> out;
    std::uint32_t switches = 0;
    for (std::size_t i = 0; i < kFuzzSwitches.size(); ++i) {
        if (options.*(kFuzzSwitches[i])) {
            switches |= 1u << i;
        }
    }
    putLittleEndian(out, switches, 4);
    out.push_back(static_cast<std::uint8_t>(options.tunicColor));
    putLittleEndian(out, static_cast<std::uint64_t>(seed), 8);
    out.push_back(fixtureIndex);
    out.push_back(lengthMode);
    out.push_back(0x80);
    for (const FuzzPatch& p : patches) {
        // Only 24 bits are written, so offsets above 0xFFFFFF lose their top byte.
        putLittleEndian(out, p.offset, 3);
        out.push_back(p.value);
    }
    return out;
}

}  // namespace brimvale::test_support
