#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brimvale {

// Which dump of the game an image is. Two players with different dumps get
// different games under the same hash symbols, so the record names the
// image by the CRC-32 of its program and character data (the file without
// its 16-byte header).

struct KnownImage {
    std::uint32_t crc;      // of the file without its header
    std::string_view name;  // as the record and the messages name it
};

// The dumps whose layout the generation follows. Tests pass their own table
// with a synthetic entry.
// clang-format off
inline constexpr std::array<KnownImage, 1> kKnownImages{{
    {0x2E6301ED, "US revision 1 cartridge"},
}};
// clang-format on

// The iNES header of that cartridge, put in front of a dump that lacks it.
// clang-format off
inline constexpr std::array<std::uint8_t, 16> kStandardHeader{
    0x4E, 0x45, 0x53, 0x1A, 0x10, 0x10, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
// Program and character data of the cartridge: a dump without a header.
inline constexpr std::size_t kHeaderlessImageSize = 393216;

struct ImageIdentity {
    std::uint32_t crc = 0;       // of the program and character data: the known table's key
    std::string_view knownName;  // empty for an image the table does not know
    bool headerAdded = false;    // the file came without its header
    // Of the whole file as the player has it (without a header put in
    // front): the one CRC-32 every message shows, as zip and BPS compute it.
    std::uint32_t fileCrc = 0;
    bool known() const { return !knownName.empty(); }
};
// clang-format on

// The CRC-32 of an image file without its first 16 bytes (of nothing for a
// shorter file).
std::uint32_t imageDataCrc(std::span<const std::uint8_t> file);

// Identifies a file that has its header.
ImageIdentity identifyImage(std::span<const std::uint8_t> file, std::span<const KnownImage> known = kKnownImages);

// The players' commonest mistake: a file of exactly 393,216 bytes whose
// CRC-32 is a known cartridge's is that cartridge without its header. Such a
// file gets the standard header put in front; any other file is left as it
// is, for the input check to judge. Call it on the bytes as read, before the
// input check. The identity says whether the header was added.
ImageIdentity completeHeader(std::vector<std::uint8_t>& file, std::span<const KnownImage> known = kKnownImages);

// An input image read once and prepared for any number of generations: the
// bytes with a known headerless dump's header put in front (as
// completeHeader puts it), and which dump they are. Its CRC-32 is computed
// here, once, not for every game made from it.
struct PreparedImage {
    std::vector<std::uint8_t> bytes;
    ImageIdentity identity;
    // The input check's verdict, when it was taken once for all games (the
    // generator's prepareInput takes it): the reason the image is refused,
    // or nothing.
    bool checked = false;
    std::optional<std::string> refusal;
    // Which of Worlds 1 to 8 the image lets Mario finish, found with the
    // check (the worlds every game made from it must keep finishable).
    std::optional<std::array<bool, 8>> finishableWorlds;

    // The file as the player has it: without a header put in front.
    std::span<const std::uint8_t> asRead() const {
        const std::span<const std::uint8_t> all(bytes);
        return identity.headerAdded ? all.subspan(kStandardHeader.size()) : all;
    }
};
PreparedImage prepareImage(std::vector<std::uint8_t> file, std::span<const KnownImage> known = kKnownImages);

// Eight upper-case hexadecimal digits: "2E6301ED".
std::string crcText(std::uint32_t crc);

// What the spoiler and the survey say, inside their own lines, of an image
// the table does not know, with the CRC-32 of the whole file
// (ImageIdentity::fileCrc); and the same as a sentence of its own, as every
// front end shows it after a generation.
std::string unknownImageLine(std::uint32_t fileCrc);
std::string unknownImageNote(std::uint32_t fileCrc);

// The image as the spoiler's settings name it: "US revision 1 cartridge
// (CRC-32 ...)", or "CRC-32 ..." for one the table does not know, with the
// CRC-32 of the whole file.
std::string imageLine(std::string_view knownName, std::uint32_t fileCrc);

// The line shown when the header was put in front of a headerless dump.
std::string headerAddedLine();

// What the player is told about the image after a generation: the
// header-added line when it applies, then the unknown-image note when it
// applies; nothing for a correctly headered known dump.
std::vector<std::string> imageNoteLines(const ImageIdentity& identity);

}  // namespace brimvale
