/*
 * Builds, reads and applies BPS patches. makeBpsPatch writes the header, the metadata text, the
 * actions Encoder picks in one pass over the target, and three CRC-32 words. applyBpsPatch checks
 * the footer and header through PatchReader and replays each action into a fresh target. At the
 * first inconsistency it refuses with a BpsProblem and a message. bpsPatchMetadata and
 * raceBpsPatchMetadata write the metadata; readMetadata reads it back strictly, and settingsFrom
 * turns the texts into PatchMetadata. Both directions share the action codes and the number form
 * of appendBpsNumber and PatchReader::number.
 */
#include "core/bps_patch.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "core/crc32.h"
#include "core/image_identity.h"
#include "core/version.h"
#include "core/xml_text.h"

namespace brimvale {

namespace {

enum Action : std::uint64_t { kSourceRead = 0, kTargetRead = 1, kSourceCopy = 2, kTargetCopy = 3 };

// Shorter equal stretches cost more as two extra actions than as literals.
constexpr std::size_t kShortestSourceRead = 3;
// Shorter runs of one byte are cheaper written out.
constexpr std::size_t kShortestRun = 4;

// Packs the action into the low two bits and length minus one above them. A kTargetRead of 5 bytes
// becomes 1 | (4 << 2) = 17. length must be at least 1, or length - 1 wraps.
void appendAction(std::vector<std::uint8_t>& out, Action action, std::size_t length) {
    appendBpsNumber(out, action | (static_cast<std::uint64_t>(length - 1) << 2));
}

void appendWord(std::vector<std::uint8_t>& out, std::uint32_t value) {
    // Low byte first, the order PatchReader::word reads the footer words back in.
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// Turns the target into actions in a single left-to-right pass. Bytes that no action covers stay
// pending as literals from literalStart_, and they are written out just before the next action or
// at the end.
class Encoder {
public:
    Encoder(std::span<const std::uint8_t> source, std::span<const std::uint8_t> target, std::size_t sourceShift,
            std::vector<std::uint8_t>& out)
        : source_(source), target_(target), shift_(sourceShift), out_(out) {}

    void run() {
        std::size_t at = 0;
        while (at < target_.size()) {
            const std::size_t same = sameFrom(at);
            // A stretch that reaches the target's end is taken even when shorter than
            // kShortestSourceRead.
            if (same >= kShortestSourceRead || (same > 0 && at + same == target_.size())) {
                flushLiterals(at);
                appendSourceStretch(at, same);
                at += same;
                literalStart_ = at;
                continue;
            }
            const std::size_t repeated = runFrom(at);
            // at > 0 because a run repeats the byte before at. runFrom stops where a worthwhile
            // source stretch begins, so that stretch wins on a later step.
            if (at > 0 && repeated >= kShortestRun) {
                flushLiterals(at);
                appendRun(at, repeated);
                at += repeated;
                literalStart_ = at;
                continue;
            }
            // The byte joins the pending literals; literalStart_ stays where it was.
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
        // With shift_ 512, target byte 600 is compared with source byte 88; target bytes before
        // 512 have no source byte to match.
        const std::size_t from = at - shift_;
        if (from >= source_.size()) {
            return 0;
        }
        const std::size_t limit = std::min(target_.size() - at, source_.size() - from);
        const std::uint8_t* a = source_.data() + from;
        const std::uint8_t* b = target_.data() + at;
        std::size_t n = 0;
        // Most of an image is unchanged: compare eight bytes a step first.
        for (std::uint64_t x = 0, y = 0; n + 8 <= limit; n += 8) {
            std::memcpy(&x, a + n, 8);
            std::memcpy(&y, b + n, 8);
            if (x != y) {
                break;
            }
        }
        while (n < limit && a[n] == b[n]) {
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
        // Source copies are addressed relative to where the previous one stopped, starting at 0.
        // With shift_ 16, a copy at target 100 reads source 84 and writes +84. If it copies 10
        // bytes and the next copy is at target 200, that copy reads 184 and writes +90.
        const std::int64_t from = static_cast<std::int64_t>(at - shift_);
        appendRelative(from - sourceRelative_);
        sourceRelative_ = from + static_cast<std::int64_t>(length);
    }

    void appendRelative(std::int64_t delta) {
        // Magnitude shifted left one, low bit set for negative: 3 becomes 6 and -3 becomes 7.
        appendBpsNumber(out_, (static_cast<std::uint64_t>(delta < 0 ? -delta : delta) << 1) | (delta < 0 ? 1u : 0u));
    }

    // Bytes from at on that equal the target byte before them.
    std::size_t runFrom(std::size_t at) const {
        if (at == 0) {
            return 0;
        }
        const std::uint8_t value = target_[at - 1];
        std::size_t n = 0;
        // The run ends where a source stretch of three or more starts, so reading the source is
        // preferred over repeating a byte.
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
        // Called even when nothing is pending, so the literals after the action about to be
        // written start at end.
        literalStart_ = end;
    }

    // Copies the byte before at, length times: the copy reads what it writes.
    void appendRun(std::size_t at, std::size_t length) {
        appendAction(out_, kTargetCopy, length);
        // The copy reads from at - 1 while it writes at at, so each byte written equals the one
        // before it. A run of 5 at 10 reads bytes 9 to 13 and writes 10 to 14.
        const std::int64_t from = static_cast<std::int64_t>(at) - 1;
        appendRelative(from - targetRelative_);
        // Records where the reading stopped, as the decoder's targetRelative does after each copy.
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

// Reads the patch's numbers and bytes from front to back; a read past the
// end marks the reader failed and gives zeros from then on.
struct PatchReader {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
    bool failed = false;
    bool tooLarge = false;  // a number past 64 bits

    // Zero once failed, so every length compared against left() is refused after a bad read.
    std::size_t left() const { return failed ? 0 : bytes.size() - at; }
    std::uint8_t byte() {
        if (failed || at >= bytes.size()) {
            failed = true;
            return 0;
        }
        return bytes[at++];
    }
    // A variable-length number; one past 64 bits (whose sum would wrap
    // around) marks the reader failed and tooLarge.
    std::uint64_t number() {
        // Each byte adds its seven low bits times shift, and a set top bit ends the number. Each
        // continuing byte also adds the next shift, which gives every value a single encoding.
        // Bytes 0x00, 0x80 decode as 0, then shift 128 is added, then part 0 ends it: 128.
        constexpr std::uint64_t kMost = ~std::uint64_t{0};
        std::uint64_t data = 0;
        std::uint64_t shift = 1;
        while (true) {
            const std::uint8_t x = byte();
            if (failed) {
                return 0;
            }
            const std::uint64_t part = x & 0x7Fu;
            // Tests that part * shift + data fits before adding; dividing keeps the test itself
            // from overflowing.
            if (part > (kMost - data) / shift) {
                return tooLong();
            }
            data += part * shift;
            if ((x & 0x80u) != 0) {
                return data;
            }
            // The grown shift must fit in 64 bits, and data plus that shift must fit too.
            if (shift > (kMost >> 7)) {
                return tooLong();
            }
            shift <<= 7;
            if (shift > kMost - data) {
                return tooLong();
            }
            data += shift;
        }
    }
    std::uint64_t tooLong() {
        failed = true;
        tooLarge = true;
        return 0;
    }
    std::uint32_t word() {
        std::uint32_t value = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            value |= static_cast<std::uint32_t>(byte()) << shift;
        }
        return value;
    }
};

// Used inside "The patch is malformed: ...", built by broken, for numbers in the actions.
constexpr std::string_view kNumberPast64BitsPart = "a number in it does not fit in 64 bits";
constexpr std::string_view kNumberPast64Bits =
    "The patch is malformed: a number in its header does not fit in 64 bits.";

// Only the target is dropped. The CRCs and metadata already stored in result stay, so callers can
// still report them.
BpsApplied refused(BpsApplied result, BpsProblem problem, std::string error) {
    result.target.reset();
    result.problem = problem;
    result.error = std::move(error);
    return result;
}

std::string joined(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (const std::string_view part : parts) {
        out.append(part);
    }
    return out;
}

// What a patch's metadata says, as texts: the patch element's program,
// version and generator version and the text of each of its settings'
// elements; nothing for one that is missing, given twice or holds more than
// text.
struct MetadataTexts {
    std::optional<std::string> program;
    std::optional<std::string> version;
    std::optional<std::string> generator;
    // Indexed as kValueNames, in the same order.
    std::array<std::optional<std::string>, 6> values;  // seed, flags, music, colour, hash, commitment
};
constexpr std::array<std::string_view, 6> kValueNames{"seed", "flags", "music", "colour", "hash", "commitment"};

// The metadata in the form bpsPatchMetadata writes, and nothing else: the
// XML declaration it writes (or none), then <patch NAME="VALUE"...> with one
// blank before each attribute, holding elements <name>text</name> with
// blanks and line ends between them, then </patch>. Names are lower-case
// letters, digits and underscores, a letter first; texts are as escapeXml
// writes them. Attributes and elements another version may add are passed
// over. Any other form (another quote, a blank or line end inside a tag, a
// comment, a CDATA section, a byte order mark, anything after the patch
// element, an attribute given twice) says nothing, so that every build reads
// the same metadata the same way.
MetadataTexts readMetadata(std::string_view xml) {
    constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    std::size_t at = 0;
    const auto skipBlanks = [&] {
        while (at < xml.size() && (xml[at] == ' ' || xml[at] == '\n')) ++at;
    };
    const auto takes = [&](std::string_view text) {
        if (xml.substr(at, text.size()) != text) return false;
        at += text.size();
        return true;
    };
    const auto name = [&] {
        const std::size_t from = at;
        const auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
        if (at < xml.size() && lower(xml[at])) {
            ++at;
            while (at < xml.size() && (lower(xml[at]) || (xml[at] >= '0' && xml[at] <= '9') || xml[at] == '_')) ++at;
        }
        return xml.substr(from, at - from);
    };
    // The text up to the next end, decoded; nothing when there is no end or
    // the text is not in the written form.
    const auto textUpTo = [&](char end) -> std::optional<std::string> {
        const std::size_t stop = xml.find(end, at);
        if (stop == std::string_view::npos) return std::nullopt;
        const std::string_view raw = xml.substr(at, stop - at);
        at = stop;
        return unescapeXml(raw);
    };

    // The declaration is optional; takes moves past it only when it is there.
    takes(kDeclaration);
    skipBlanks();
    if (!takes("<patch")) return {};
    MetadataTexts found;
    std::vector<std::string_view> attributes;
    while (!takes(">")) {
        // Each attribute needs exactly one blank before it; a tab, or two blanks, makes the whole
        // metadata say nothing.
        if (!takes(" ")) return {};
        const std::string_view attribute = name();
        if (attribute.empty() || !takes("=\"")) return {};
        if (std::find(attributes.begin(), attributes.end(), attribute) != attributes.end()) return {};
        attributes.push_back(attribute);
        auto value = textUpTo('"');
        if (!value || !takes("\"")) return {};
        if (attribute == "program") found.program = std::move(value);
        if (attribute == "version") found.version = std::move(value);
        if (attribute == "generator") found.generator = std::move(value);
    }
    std::array<int, kValueNames.size()> seen{};
    while (true) {
        skipBlanks();
        if (takes("</patch>")) break;
        if (!takes("<")) return {};
        const std::string_view element = name();
        if (element.empty() || !takes(">")) return {};
        // textUpTo stops at the next '<', so an element holding another element fails the
        // closing-tag check below, and all texts are dropped.
        auto value = textUpTo('<');
        // The closing tag must repeat the opening name exactly, with no blank inside.
        if (!value || !takes("</") || !takes(element) || !takes(">")) return {};
        for (std::size_t i = 0; i < kValueNames.size(); ++i) {
            if (element != kValueNames[i]) continue;
            // An element given twice says nothing.
            if (++seen[i] == 1) {
                found.values[i] = std::move(value);
            } else {
                found.values[i].reset();
            }
        }
    }
    skipBlanks();
    // Anything other than blanks and line ends after </patch> discards everything found.
    return at == xml.size() ? found : MetadataTexts{};
}

// Digits only, nothing around them, at most the largest value of Number.
template <typename Number>
std::optional<Number> wholeNumber(const std::optional<std::string>& text) {
    Number value{};
    // Rejects a sign, blanks or an empty text before from_chars runs, since from_chars accepts a
    // leading minus; from_chars then refuses a value too large for Number.
    if (!text || text->empty() || text->find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    const char* end = text->data() + text->size();
    const auto [ptr, ec] = std::from_chars(text->data(), end, value);
    if (ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

// A field that is missing or malformed keeps its default and leaves its named flag false, and
// repeatable needs every flag set.
PatchMetadata settingsFrom(const MetadataTexts& texts) {
    PatchMetadata read;
    read.program = texts.program.value_or("");
    read.version = texts.version.value_or("");
    read.generator = wholeNumber<int>(texts.generator);
    read.hash = texts.values[4];
    read.commitment = texts.values[5];
    // The seed is written back from the parsed number, so the text 007 becomes 7.
    if (const auto seed = wholeNumber<std::int64_t>(texts.values[0])) {
        read.settings.seed = std::to_string(*seed);
        read.named.seed = true;
    }
    if (texts.values[1]) {
        read.settings.flags = *texts.values[1];
        read.named.flags = true;
    }
    // Only the exact texts 0 and 1 count; an empty optional compares unequal to both.
    if (texts.values[2] == "0" || texts.values[2] == "1") {
        read.settings.music = texts.values[2] == "1";
        read.named.music = true;
    }
    if (const auto colour = wholeNumber<std::int32_t>(texts.values[3])) {
        read.settings.colour = *colour;
        read.named.colour = true;
    }
    return read;
}

constexpr std::string_view kProgram = "Brimvale Randomizer";

}  // namespace

// Seven bits a byte, low first, with the top bit marking the last byte. Subtracting one after each
// continued byte makes the form match PatchReader::number. Encoding 200 gives 0x48, then value 1 -
// 1 = 0 gives 0x80.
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
                                       std::string_view metadata, std::size_t sourceShift,
                                       std::optional<std::uint32_t> sourceCrc) {
    // The tag, then the source, target and metadata sizes, then the metadata bytes, the actions
    // and the footer.
    std::vector<std::uint8_t> out{'B', 'P', 'S', '1'};
    appendBpsNumber(out, source.size());
    appendBpsNumber(out, target.size());
    appendBpsNumber(out, metadata.size());
    out.insert(out.end(), metadata.begin(), metadata.end());
    Encoder(source, target, sourceShift, out).run();
    // A caller that already knows the source CRC passes it, which saves a pass over the whole
    // source.
    appendWord(out, sourceCrc ? *sourceCrc : crc32(source));
    appendWord(out, crc32(target));
    // Covers every byte before it, the two CRC words just appended included. applyBpsPatch checks
    // the same span.
    appendWord(out, crc32(out));
    return out;
}

std::string bpsPatchMetadata(const GameSettings& settings, std::string_view hashLine) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<patch program=\"" +
           std::string(kProgram) + "\" version=\"" BRIMVALE_VERSION "\" generator=\"" +
           std::to_string(kGeneratorVersion) + "\">\n  <seed>" + escapeXml(settings.seed, true) + "</seed>\n  <flags>" +
           escapeXml(settings.flags, true) + "</flags>\n  <music>" + (settings.music ? "1" : "0") +
           "</music>\n  <colour>" + std::to_string(settings.colour) + "</colour>\n  <hash>" +
           escapeXml(hashLine, true) + "</hash>\n</patch>\n";
}

std::string raceBpsPatchMetadata(const GameSettings& settings, std::string_view hashLine,
                                 std::string_view commitment) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<patch program=\"" +
           std::string(kProgram) + "\" version=\"" BRIMVALE_VERSION "\" generator=\"" +
           std::to_string(kGeneratorVersion) + "\">\n  <flags>" + escapeXml(settings.flags, true) +
           "</flags>\n  <music>" + (settings.music ? "1" : "0") + "</music>\n  <colour>" +
           std::to_string(settings.colour) + "</colour>\n  <hash>" + escapeXml(hashLine, true) +
           "</hash>\n  <commitment>" + escapeXml(commitment, true) + "</commitment>\n</patch>\n";
}

bool PatchMetadata::repeatable() const {
    // With a generator number the two must match; a patch without one is compared by its program
    // version text instead.
    const bool sameGenerator = generator ? *generator == kGeneratorVersion : version == BRIMVALE_VERSION;
    return program == kProgram && sameGenerator && named.all();
}

PatchMetadata readBpsPatchMetadata(std::string_view metadata) { return settingsFrom(readMetadata(metadata)); }

BpsApplied applyBpsPatch(std::span<const std::uint8_t> source, std::span<const std::uint8_t> patch,
                         std::size_t largestTarget) {
    BpsApplied result;
    // Computed first, so every refusal, even notBps, carries the image's CRC.
    result.sourceCrc = crc32(source);
    constexpr std::size_t kFooter = 12;
    // The smallest possible patch: the four-byte tag, three one-byte header numbers and the
    // twelve-byte footer.
    if (patch.size() < 4 + 3 + kFooter || patch[0] != 'B' || patch[1] != 'P' || patch[2] != 'S' || patch[3] != '1') {
        return refused(std::move(result), BpsProblem::notBps, "This is not a BPS patch.");
    }
    PatchReader tail{patch.last(kFooter)};
    const std::uint32_t sourceCrc = tail.word();
    const std::uint32_t targetCrc = tail.word();
    const std::uint32_t patchCrc = tail.word();
    // Everything except the last word, which is the stored patch CRC itself.
    if (crc32(patch.first(patch.size() - 4)) != patchCrc) {
        return refused(std::move(result), BpsProblem::damaged,
                       "The patch is damaged: its own checksum does not match (cut short or changed on the way).");
    }
    result.patchSourceCrc = sourceCrc;

    // Reads the body only. The footer is cut off and at starts past the tag, so an action that
    // would read into the footer counts as reading past the end.
    PatchReader in{patch.first(patch.size() - kFooter), 4};
    const std::uint64_t sourceSize = in.number();
    const std::uint64_t targetSize = in.number();
    const std::uint64_t metadataSize = in.number();
    if (in.tooLarge) {
        return refused(std::move(result), BpsProblem::malformed, std::string(kNumberPast64Bits));
    }
    if (in.failed || metadataSize > in.left()) {
        return refused(std::move(result), BpsProblem::malformed, "The patch's header does not fit the patch.");
    }
    if (targetSize == 0) {
        return refused(std::move(result), BpsProblem::emptyTarget,
                       "The patch makes an empty file: there is no game in it.");
    }
    if (targetSize > largestTarget) {
        return refused(std::move(result), BpsProblem::tooLarge,
                       "The patch makes a file of " + std::to_string(targetSize) +
                           " bytes, larger than any game image the program reads (" + std::to_string(largestTarget) +
                           " bytes at most).");
    }
    // metadataSize was already bounded by left(), so this copy stays inside the body.
    result.metadata.assign(patch.begin() + static_cast<std::ptrdiff_t>(in.at),
                           patch.begin() + static_cast<std::ptrdiff_t>(in.at + metadataSize));
    in.at += static_cast<std::size_t>(metadataSize);
    // Checked after the metadata is copied, so a refusal for another source still carries the
    // patch's metadata.
    if (sourceSize != source.size() || result.sourceCrc != sourceCrc) {
        return refused(std::move(result), BpsProblem::otherSource,
                       "Not applied: this patch was made from another image (CRC-32 " + crcText(sourceCrc) +
                           "), not from this one (CRC-32 " + crcText(result.sourceCrc) + ").");
    }

    const auto size = static_cast<std::size_t>(targetSize);
    std::vector<std::uint8_t> target;
    target.reserve(size);
    std::uint64_t sourceRelative = 0;
    std::uint64_t targetRelative = 0;
    const auto broken = [&result](std::string_view what) {
        return refused(std::move(result), BpsProblem::malformed, joined({"The patch is malformed: ", what, "."}));
    };
    while (in.at < in.bytes.size()) {
        const std::uint64_t command = in.number();
        if (in.failed) {
            return broken(in.tooLarge ? kNumberPast64BitsPart : "an action is cut short");
        }
        const std::uint64_t length = (command >> 2) + 1;
        // target never grows past size, so the subtraction cannot wrap. Each action is bounded
        // here before any byte is added.
        if (length > size - target.size()) {
            return broken("an action writes past the end of the target");
        }
        const auto n = static_cast<std::size_t>(length);
        switch (static_cast<Action>(command & 3)) {
            case kSourceRead:
                // A source read takes the source bytes at the target's current position, with no
                // offset of its own.
                if (target.size() + n > source.size()) {
                    return broken("an action reads past the end of the image");
                }
                target.insert(target.end(), source.begin() + static_cast<std::ptrdiff_t>(target.size()),
                              source.begin() + static_cast<std::ptrdiff_t>(target.size() + n));
                break;
            case kTargetRead:
                if (n > in.left()) {
                    return broken("an action reads past the end of the patch");
                }
                target.insert(target.end(), in.bytes.begin() + static_cast<std::ptrdiff_t>(in.at),
                              in.bytes.begin() + static_cast<std::ptrdiff_t>(in.at + n));
                in.at += n;
                break;
            case kSourceCopy:
            case kTargetCopy: {
                const std::uint64_t data = in.number();
                if (in.failed) {
                    return broken(in.tooLarge ? kNumberPast64BitsPart : "an action is cut short");
                }
                const bool fromSource = (command & 3) == kSourceCopy;
                std::uint64_t& relative = fromSource ? sourceRelative : targetRelative;
                // Two's complement arithmetic: a step below zero wraps to a
                // value no bound check lets through.
                const std::uint64_t step = data >> 1;
                relative = (data & 1) != 0 ? relative - step : relative + step;
                if (fromSource) {
                    // Written as two comparisons, so relative + n cannot overflow.
                    if (relative > source.size() || n > source.size() - relative) {
                        return broken("a copy reads outside the image");
                    }
                    const auto from = source.begin() + static_cast<std::ptrdiff_t>(relative);
                    target.insert(target.end(), from, from + static_cast<std::ptrdiff_t>(n));
                } else {
                    // The copy may read what it writes: byte by byte.
                    if (relative >= target.size()) {
                        return broken("a copy reads outside the target");
                    }
                    for (std::size_t i = 0; i < n; ++i) {
                        target.push_back(target[static_cast<std::size_t>(relative) + i]);
                    }
                }
                // Both offsets continue from where this copy stopped reading, as the encoder's
                // sourceRelative_ and targetRelative_ do.
                relative += n;
                break;
            }
        }
    }
    // The actions ran out before the target was full.
    if (target.size() != size) {
        return broken("it makes " + std::to_string(target.size()) + " bytes instead of " + std::to_string(size));
    }
    // The last check: each action was in bounds, but the bytes built must also match the target
    // CRC recorded in the footer.
    if (crc32(target) != targetCrc) {
        return refused(std::move(result), BpsProblem::targetChecksum,
                       "The patch does not give the image it was made to give (CRC-32 " + crcText(crc32(target)) +
                           " instead of " + crcText(targetCrc) + ").");
    }
    result.target = std::move(target);
    return result;
}

}  // namespace brimvale
