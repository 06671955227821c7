#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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
std::vector<std::uint8_t> makeBpsPatch(std::span<const std::uint8_t> source, std::span<const std::uint8_t> target,
                                       std::string_view metadata, std::size_t sourceShift = 0);

// The metadata a generation's patch carries: a small XML document naming
// the program, the seed and the flags text.
std::string bpsPatchMetadata(std::int64_t seed, std::string_view flags);

// The format's variable-length number (seven bits a byte, the last byte
// marked by its top bit, one subtracted after every byte but the last).
void appendBpsNumber(std::vector<std::uint8_t>& out, std::uint64_t value);

}  // namespace brimvale
