#include "core/bps_patch.h"

#include <algorithm>

#include "core/crc32.h"

namespace brimvale {

namespace {

enum Action : std::uint64_t { kSourceRead = 0, kTargetRead = 1, kSourceCopy = 2, kTargetCopy = 3 };

// Shorter equal stretches cost more as two extra actions than as literals.
constexpr std::size_t kShortestSourceRead = 3;
// Shorter runs of one byte are cheaper written out.
constexpr std::size_t kShortestRun = 4;

void appendAction(std::vector<std::uint8_t>& out, Action action, std::size_t length) {
    appendBpsNumber(out, action | (static_cast<std::uint64_t>(length - 1) << 2));
}

void appendWord(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

class Encoder {
public:
    Encoder(std::span<const std::uint8_t> source, std::span<const std::uint8_t> target, std::size_t sourceShift,
            std::vector<std::uint8_t>& out)
        : source_(source), target_(target), shift_(sourceShift), out_(out) {}

    void run() {
        std::size_t at = 0;
        while (at < target_.size()) {
            const std::size_t same = sameFrom(at);
            if (same >= kShortestSourceRead || (same > 0 && at + same == target_.size())) {
                flushLiterals(at);
                appendSourceStretch(at, same);
                at += same;
                literalStart_ = at;
                continue;
            }
            const std::size_t repeated = runFrom(at);
            if (at > 0 && repeated >= kShortestRun) {
                flushLiterals(at);
                appendRun(at, repeated);
                at += repeated;
                literalStart_ = at;
                continue;
            }
            ++at;
        }
        flushLiterals(at);
    }

private:
    // Target bytes from at on that equal the source bytes shift_ before them.
    std::size_t sameFrom(std::size_t at) const {
        if (at < shift_) {
            return 0;
        }
        const std::size_t from = at - shift_;
        std::size_t n = 0;
        while (at + n < target_.size() && from + n < source_.size() && source_[from + n] == target_[at + n]) {
            ++n;
        }
        return n;
    }

    // Unshifted, the source is read in place; shifted, it is copied from
    // shift_ bytes before, relative to where the last copy ended.
    void appendSourceStretch(std::size_t at, std::size_t length) {
        if (shift_ == 0) {
            appendAction(out_, kSourceRead, length);
            return;
        }
        appendAction(out_, kSourceCopy, length);
        const std::int64_t from = static_cast<std::int64_t>(at - shift_);
        appendRelative(from - sourceRelative_);
        sourceRelative_ = from + static_cast<std::int64_t>(length);
    }

    void appendRelative(std::int64_t delta) {
        appendBpsNumber(out_, (static_cast<std::uint64_t>(delta < 0 ? -delta : delta) << 1) | (delta < 0 ? 1u : 0u));
    }

    // Bytes from at on that equal the target byte before them.
    std::size_t runFrom(std::size_t at) const {
        if (at == 0) {
            return 0;
        }
        const std::uint8_t value = target_[at - 1];
        std::size_t n = 0;
        while (at + n < target_.size() && target_[at + n] == value && sameFrom(at + n) < kShortestSourceRead) {
            ++n;
        }
        return n;
    }

    void flushLiterals(std::size_t end) {
        if (end > literalStart_) {
            appendAction(out_, kTargetRead, end - literalStart_);
            out_.insert(out_.end(), target_.begin() + static_cast<std::ptrdiff_t>(literalStart_),
                        target_.begin() + static_cast<std::ptrdiff_t>(end));
        }
        literalStart_ = end;
    }

    // Copies the byte before at, length times: the copy reads what it writes.
    void appendRun(std::size_t at, std::size_t length) {
        appendAction(out_, kTargetCopy, length);
        const std::int64_t from = static_cast<std::int64_t>(at) - 1;
        appendRelative(from - targetRelative_);
        targetRelative_ = from + static_cast<std::int64_t>(length);
    }

    std::span<const std::uint8_t> source_;
    std::span<const std::uint8_t> target_;
    std::size_t shift_;
    std::vector<std::uint8_t>& out_;
    std::size_t literalStart_ = 0;
    std::int64_t sourceRelative_ = 0;
    std::int64_t targetRelative_ = 0;
};

std::string escapeXml(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace

void appendBpsNumber(std::vector<std::uint8_t>& out, std::uint64_t value) {
    while (true) {
        const auto low = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
        if (value == 0) {
            out.push_back(static_cast<std::uint8_t>(0x80 | low));
            return;
        }
        out.push_back(low);
        --value;
    }
}

std::vector<std::uint8_t> makeBpsPatch(std::span<const std::uint8_t> source, std::span<const std::uint8_t> target,
                                       std::string_view metadata, std::size_t sourceShift) {
    std::vector<std::uint8_t> out{'B', 'P', 'S', '1'};
    appendBpsNumber(out, source.size());
    appendBpsNumber(out, target.size());
    appendBpsNumber(out, metadata.size());
    out.insert(out.end(), metadata.begin(), metadata.end());
    Encoder(source, target, sourceShift, out).run();
    appendWord(out, crc32(source));
    appendWord(out, crc32(target));
    appendWord(out, crc32(out));
    return out;
}

std::string bpsPatchMetadata(std::int64_t seed, std::string_view flags) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<patch program=\"Brimvale Randomizer\" version=\"" BRIMVALE_VERSION
           "\">\n"
           "  <seed>" +
           std::to_string(seed) +
           "</seed>\n"
           "  <flags>" +
           escapeXml(flags) +
           "</flags>\n"
           "</patch>\n";
}

}  // namespace brimvale
