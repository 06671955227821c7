/*
 * Identifies an input image by CRC-32 against a table of known dumps, and words what the player is
 * told about it. prepareImage runs completeHeader, which puts the standard header in front of an
 * exactly sized known headerless dump and otherwise falls through to identifyImage. The resulting
 * ImageIdentity feeds imageLine and imageNoteLines.
 */
#include "core/image_identity.h"

#include <algorithm>
#include <utility>
#include "core/hex_text.h"

#include "core/crc32.h"

namespace brimvale {

namespace {

// Every file is assumed to carry a header of this length, whatever its first bytes hold.
constexpr std::size_t kHeaderBytes = kStandardHeader.size();

// The first match wins; an empty view means unknown, which is what ImageIdentity::known tests.
std::string_view knownNameOf(std::uint32_t crc, std::span<const KnownImage> known) {
    const auto it = std::find_if(known.begin(), known.end(), [crc](const KnownImage& k) { return k.crc == crc; });
    return it == known.end() ? std::string_view{} : it->name;
}

}  // namespace

std::uint32_t imageDataCrc(std::span<const std::uint8_t> file) {
    return crc32(file.size() > kHeaderBytes ? file.subspan(kHeaderBytes) : std::span<const std::uint8_t>{});
}

ImageIdentity identifyImage(std::span<const std::uint8_t> file, std::span<const KnownImage> known) {
    ImageIdentity identity;
    identity.crc = imageDataCrc(file);
    identity.knownName = knownNameOf(identity.crc, known);
    // The whole file's from the two parts: its data is not read again.
    identity.fileCrc = file.size() > kHeaderBytes
                           ? crc32Combine(crc32(file.first(kHeaderBytes)), identity.crc, file.size() - kHeaderBytes)
                           : crc32(file);
    return identity;
}

ImageIdentity completeHeader(std::vector<std::uint8_t>& file, std::span<const KnownImage> known) {
    // Only a file of exactly the headerless size whose own CRC is in the table is completed; any
    // other is identified as if it had a header.
    if (file.size() == kHeaderlessImageSize) {
        const std::uint32_t crc = crc32(file);
        if (const std::string_view name = knownNameOf(crc, known); !name.empty()) {
            file.insert(file.begin(), kStandardHeader.begin(), kStandardHeader.end());
            // Both CRCs are the one just computed: the file as read is the data alone, so its data
            // CRC and whole-file CRC are the same.
            return {crc, name, true, crc};
        }
    }
    return identifyImage(file, known);
}

PreparedImage prepareImage(std::vector<std::uint8_t> file, std::span<const KnownImage> known) {
    PreparedImage prepared;
    prepared.identity = completeHeader(file, known);
    // Moved only after completeHeader, so bytes holds the header when one was added.
    prepared.bytes = std::move(file);
    return prepared;
}

std::string crcText(std::uint32_t crc) { return hexText(crc, HexStyle::plainUpper, 8); }

std::string unknownImageLine(std::uint32_t fileCrc) {
    return "this image is not the US revision 1 cartridge (CRC-32 " + crcText(fileCrc) +
           "); players using another image get a different game under the same hash symbols";
}

std::string unknownImageNote(std::uint32_t fileCrc) {
    std::string note = unknownImageLine(fileCrc);
    // Capitalises the line's leading "this" and adds the full stop, making it a sentence of its
    // own.
    note[0] = 'T';
    return note + ".";
}

std::string imageLine(std::string_view knownName, std::uint32_t fileCrc) {
    const std::string crc = "CRC-32 " + crcText(fileCrc);
    // For example, an unknown image with fileCrc 0x1234ABCD gives "CRC-32 1234ABCD".
    return knownName.empty() ? crc : std::string(knownName) + " (" + crc + ")";
}

std::string headerAddedLine() {
    return "The image had no 16-byte iNES header; the standard header was put in front of it.";
}

std::vector<std::string> imageNoteLines(const ImageIdentity& identity) {
    std::vector<std::string> lines;
    if (identity.headerAdded) {
        lines.push_back(headerAddedLine());
    }
    if (!identity.known()) {
        lines.push_back(unknownImageNote(identity.fileCrc));
    }
    return lines;
}

}  // namespace brimvale
