#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/game_options.h"

namespace brimvale::test_support {

// The input of the whole-generation fuzz target, decoded. The raw bytes are
// laid out so that the fuzzer's mutations change the options and the image
// while the image stays game-shaped:
//
//   0..3   switches, one bit each in the order of kFuzzSwitches (little-endian)
//   4      colour, a signed byte
//   5..12  seed, a signed 64-bit value, little-endian
//   13     which synthetic image (fixture seed kFuzzFixtureSeeds[b % count])
//   14     length: below 0xF0 the whole image; 0xF0 to 0xFD cut to
//          (b - 0xF0) sixteenths of it; 0xFE exactly the shortest image the
//          generation accepts; 0xFF one byte shorter than that
//   15     flags text: bit 7 set = the code of the switches; else the next
//          (b & 7) bytes are taken as the flags text as they stand
//   then   patches of four bytes each: a 24-bit offset (little-endian, taken
//          modulo the image's length) and the byte written there
//
// Missing bytes count as zero, so every byte string is an input.
inline constexpr std::size_t kFuzzHeaderSize = 16;
inline constexpr std::array<std::uint32_t, 4> kFuzzFixtureSeeds{1, 2, 3, 7};

struct GenerationCase {
    std::vector<std::uint8_t> image;
    std::int64_t seed = 0;
    std::string flags;
    GameOptions options;
};

struct FuzzPatch {
    std::uint32_t offset;
    std::uint8_t value;
};

// The 25 switches of a generation in the bit order of byte 0 to 3.
extern const std::array<bool GameOptions::*, 25> kFuzzSwitches;

// The synthetic images of kFuzzFixtureSeeds, in that order; the caller
// builds them once and keeps them.
std::vector<std::vector<std::uint8_t>> buildFuzzImages();

GenerationCase decodeGenerationInput(std::span<const std::uint8_t> data,
                                     const std::vector<std::vector<std::uint8_t>>& images);

// The raw input that decodes to these options, seed and patches (the flags
// text the code of the switches, the whole image of fixture index).
std::vector<std::uint8_t> encodeGenerationInput(const GameOptions& options, std::int64_t seed,
                                                std::uint8_t fixtureIndex, const std::vector<FuzzPatch>& patches = {},
                                                std::uint8_t lengthMode = 0);

// The flags text of the window's code for these switches.
std::string flagsTextOf(const GameOptions& options);

}  // namespace brimvale::test_support
