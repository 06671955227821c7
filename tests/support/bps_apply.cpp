/*
 * Applies a BPS patch to a source image, checking all three checksums and every bound. It returns
 * either the target and the patch's metadata, or a short error text. Reader walks a byte span with
 * a sticky failed flag instead of throwing, so callers can read on and test the flag once after a
 * group of reads. applyBpsPatch checks the footer and header first, then runs the actions in order
 * into a growing target, and verifies its size and CRC last.
 */
#include "support/bps_apply.h"

#include "core/crc32.h"

namespace brimvale::test_support {

namespace {

struct Reader {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
    bool failed = false;

    // Past the end it returns 0 and sets failed, and every later read fails the same way.
    std::uint8_t byte() {
        if (at >= bytes.size()) {
            failed = true;
            return 0;
        }
        return bytes[at++];
    }
    // Decodes a BPS variable-length number: seven bits per byte, low group first, with the high
    // bit marking the last byte. shift is added after each non-final byte so every value has
    // exactly one encoding; for example, bytes 0x00 0x81 give 0 + 128 + 1*128 = 256. Reads stop
    // after ten bytes.
    std::uint64_t number() {
        std::uint64_t data = 0;
        std::uint64_t shift = 1;
        for (int i = 0; i < 10 && !failed; ++i) {
            const std::uint8_t x = byte();
            data += (x & 0x7Fu) * shift;
            if ((x & 0x80u) != 0) {
                return data;
            }
            shift <<= 7;
            data += shift;
        }
        failed = true;
        return 0;
    }
    // Reads four bytes, little-endian.
    std::uint32_t word() {
        std::uint32_t value = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            value |= static_cast<std::uint32_t>(byte()) << shift;
        }
        return value;
    }
};

BpsApplied refused(std::string why) {
    BpsApplied result;
    result.error = std::move(why);
    return result;
}

}  // namespace

BpsApplied applyBpsPatch(std::span<const std::uint8_t> source, std::span<const std::uint8_t> patch) {
    // A patch needs at least the four-byte magic, three one-byte numbers and the twelve-byte
    // footer.
    if (patch.size() < 4 + 3 + 12 || patch[0] != 'B' || patch[1] != 'P' || patch[2] != 'S' || patch[3] != '1') {
        return refused("not a BPS patch");
    }
    const std::span<const std::uint8_t> footer = patch.last(12);
    Reader tail{footer};
    const std::uint32_t sourceCrc = tail.word();
    const std::uint32_t targetCrc = tail.word();
    const std::uint32_t patchCrc = tail.word();
    // The patch CRC covers everything except its own last four bytes.
    if (crc32(patch.first(patch.size() - 4)) != patchCrc) {
        return refused("patch checksum");
    }
    // Actions are read from the span between the header and the footer, starting right after the
    // four-byte magic.
    Reader in{patch.first(patch.size() - 12), 4};
    const std::uint64_t sourceSize = in.number();
    const std::uint64_t targetSize = in.number();
    const std::uint64_t metadataSize = in.number();
    // The metadata must fit in what remains before the footer.
    if (in.failed || metadataSize > in.bytes.size() - in.at) {
        return refused("header");
    }
    if (sourceSize != source.size() || crc32(source) != sourceCrc) {
        return refused("source checksum");
    }
    BpsApplied result;
    result.metadata.assign(in.bytes.begin() + static_cast<std::ptrdiff_t>(in.at),
                           in.bytes.begin() + static_cast<std::ptrdiff_t>(in.at + metadataSize));
    in.at += metadataSize;

    std::vector<std::uint8_t> target;
    std::int64_t sourceRelative = 0;
    std::int64_t targetRelative = 0;
    while (in.at < in.bytes.size()) {
        const std::uint64_t command = in.number();
        // The low two bits pick the action and the rest give the length minus one; for example,
        // command 9 is a TargetRead of 3 bytes.
        const std::uint64_t length = (command >> 2) + 1;
        if (in.failed || target.size() + length > targetSize) {
            return refused("action past the target");
        }
        switch (command & 3) {
            case 0:  // SourceRead
                if (target.size() + length > source.size()) return refused("source read past the source");
                // SourceRead copies from the source at the same offset the target has reached.
                target.insert(target.end(), source.begin() + static_cast<std::ptrdiff_t>(target.size()),
                              source.begin() + static_cast<std::ptrdiff_t>(target.size() + length));
                break;
            case 1:  // TargetRead
                for (std::uint64_t i = 0; i < length; ++i) target.push_back(in.byte());
                break;
            case 2:
            case 3: {
                const std::uint64_t data = in.number();
                // The low bit of data is the sign; for example, data 5 moves the offset back by 2.
                const std::int64_t delta = static_cast<std::int64_t>(data >> 1) * ((data & 1) != 0 ? -1 : 1);
                // Source copies and target copies keep separate running offsets, which persist
                // across actions.
                std::int64_t& relative = (command & 3) == 2 ? sourceRelative : targetRelative;
                relative += delta;
                for (std::uint64_t i = 0; i < length; ++i, ++relative) {
                    if ((command & 3) == 2) {
                        if (relative < 0 || relative >= static_cast<std::int64_t>(source.size()))
                            return refused("source copy outside the source");
                        target.push_back(source[static_cast<std::size_t>(relative)]);
                    } else {
                        if (relative < 0 || relative >= static_cast<std::int64_t>(target.size()))
                            return refused("target copy outside the target");
                        // A target copy may read bytes it has just written, repeating a run; the
                        // bound is checked against the target's current size.
                        target.push_back(target[static_cast<std::size_t>(relative)]);
                    }
                }
                break;
            }
        }
        // A TargetRead that runs off the end pushes zeros, so the flag is tested after every
        // action.
        if (in.failed) {
            return refused("action cut short");
        }
    }
    if (target.size() != targetSize) {
        return refused("target size");
    }
    if (crc32(target) != targetCrc) {
        return refused("target checksum");
    }
    result.target = std::move(target);
    return result;
}

}  // namespace brimvale::test_support
