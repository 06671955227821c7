#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_options.h"
#include "core/image_file.h"

namespace brimvale {

// A patch in the BPS format that turns source into target: "BPS1", the
// source, target and metadata sizes as variable-length numbers, the
// metadata, the actions that build the target from front to back, then the
// CRC-32 of source, target and of the patch itself, each low byte first.
//
// Equal stretches are read from the source in place; changed stretches are
// written out, runs of one repeated byte as a copy of the target's previous
// byte. A generation changes a few thousand scattered bytes, so its patch
// stays a few kilobytes.
//
// sourceShift is the number of bytes the target has in front of the
// source's first byte (a header put in front of a headerless dump): target
// byte i is then matched against source byte i - sourceShift, and equal
// stretches are copied from there.
//
// sourceCrc, when the caller knows it, spares reading the source once more.
std::vector<std::uint8_t> makeBpsPatch(std::span<const std::uint8_t> source, std::span<const std::uint8_t> target,
                                       std::string_view metadata, std::size_t sourceShift = 0,
                                       std::optional<std::uint32_t> sourceCrc = std::nullopt);

// The metadata a generation's patch carries: a small XML document naming
// the program, its version and the generator's version, the game's settings
// (seed, flags text, music switch and colour index: all a second generation
// needs to make the same game) and the hash line the game shows.
std::string bpsPatchMetadata(const GameSettings& settings, std::string_view hashLine);

// The metadata of a sealed race game's patch: as bpsPatchMetadata's, with
// no seed and the race's commitment (core/race_seal.h) in its place.
std::string raceBpsPatchMetadata(const GameSettings& settings, std::string_view hashLine,
                                 std::string_view commitment);

// What a patch's metadata says about the game it makes; each part is empty
// (or not named) when the metadata does not say it: another program's
// patch, or an older version's without music and colour, the generator's
// version or the hash.
struct PatchMetadata {
    std::string program;
    std::string version;
    std::optional<int> generator;
    std::optional<std::string> hash;
    std::optional<std::string> commitment;  // a sealed race game's, as written
    // Only the parts named are read: a seed of digits alone up to
    // 9223372036854775807, music only as 0 or 1, a colour of digits alone.
    GameSettings settings;
    NamedParts named;

    // Whether this program made the patch with this generator (by its
    // version, or, for a patch that names none, by this very program
    // version) and named all it needs to make the same game again.
    bool repeatable() const;
};
// Read in the one form bpsPatchMetadata writes, the same in every build
// (the browser's too): any other form says nothing. Each value is the
// element's text exactly as written (a flags text keeps its blanks), a seed
// only when it is digits alone up to 9223372036854775807, music only as 0 or
// 1, the generator version only as digits. An element given twice says
// nothing.
PatchMetadata readBpsPatchMetadata(std::string_view metadata);

// Why a patch was not applied.
enum class BpsProblem {
    none,
    notBps,          // no "BPS1" at its start, or shorter than the smallest patch
    damaged,         // its own CRC-32 does not match: cut short or changed on the way
    malformed,       // sizes or actions that do not fit together
    emptyTarget,     // a target of no bytes
    tooLarge,        // a target larger than any image the program reads
    otherSource,     // made from another image (size or CRC-32)
    targetChecksum,  // applied, but the result is not what the patch was made to give
};

struct BpsApplied {
    std::optional<std::vector<std::uint8_t>> target;
    BpsProblem problem = BpsProblem::none;
    std::string error;  // one sentence on the problem; empty with a target
    std::string metadata;
    // The CRC-32 of the image the patch was made from (once the patch is
    // known to be whole) and of the image it was given.
    std::uint32_t patchSourceCrc = 0;
    std::uint32_t sourceCrc = 0;
};

// The largest target a patch may ask for: the largest image the program
// reads, so that whatever a patch writes can be read again.
inline constexpr std::size_t kLargestBpsTarget = kLargestImageFile;

// Applies patch to source, checking everything the patch carries: its own
// CRC-32 first, then the sizes, the source's size and CRC-32, every action
// against the bounds of source, target and patch, and the target's size and
// CRC-32. A malformed patch is refused with its problem, never read past.
BpsApplied applyBpsPatch(std::span<const std::uint8_t> source, std::span<const std::uint8_t> patch,
                         std::size_t largestTarget = kLargestBpsTarget);

// The format's variable-length number (seven bits a byte, the last byte
// marked by its top bit, one subtracted after every byte but the last).
void appendBpsNumber(std::vector<std::uint8_t>& out, std::uint64_t value);

}  // namespace brimvale
