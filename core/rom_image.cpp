/*
 * Implements the RomImage accessors that are not inline. Each one checks its whole span through
 * require, or through byte and setByte, before it indexes bytes_. Every failure goes through
 * refuse, which throws GenerationError naming the access, its offset, its length and the image
 * size.
 */
#include "core/rom_image.h"

#include <string>

#include "core/generation_error.h"
#include "core/hex_text.h"

namespace brimvale {

RomImage::RomImage(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

void RomImage::refuse(std::int64_t offset, std::int64_t count, const char* what) const {
    throw GenerationError("The image is too short or not laid out as the game: " + std::string(what) + " at offset " +
                          hexText(static_cast<std::uint64_t>(offset)) + " (" + std::to_string(count) +
                          " bytes) lies outside the image of " + std::to_string(size()) + " bytes.");
}

// Reads the byte first, so an offset outside the image fails as a read. Only the value's low four
// bits are kept: value 0x1A on byte 0x5C gives 0x5A.
void RomImage::setLowNibble(std::int64_t offset, std::uint8_t value) {
    setByte(offset, static_cast<std::uint8_t>((byte(offset) & 0xF0) | (value & 0x0F)));
}

void RomImage::setHighNibble(std::int64_t offset, std::uint8_t value) {
    setByte(offset, static_cast<std::uint8_t>((byte(offset) & 0x0F) | ((value & 0x0F) << 4)));
}

// Low byte first: bytes 0x34, 0x12 read as 0x1234.
std::uint16_t RomImage::word(std::int64_t offset) const {
    require(offset, 2, "a pointer read");
    const auto at = static_cast<std::size_t>(offset);
    return static_cast<std::uint16_t>(bytes_[at] | (bytes_[at + 1] << 8));
}

void RomImage::setWord(std::int64_t offset, std::uint16_t value) {
    require(offset, 2, "a pointer write");
    const auto at = static_cast<std::size_t>(offset);
    bytes_[at] = static_cast<std::uint8_t>(value & 0xFF);
    bytes_[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// A count of zero gives an empty run, and is allowed even at offset size().
std::vector<std::uint8_t> RomImage::bytes(std::int64_t offset, std::int64_t count) const {
    require(offset, count, "a run read");
    const auto first = bytes_.begin() + offset;
    return {first, first + count};
}

void RomImage::writeBytes(std::int64_t offset, std::span<const std::uint8_t> values) {
    require(offset, static_cast<std::int64_t>(values.size()), "a run write");
    std::copy(values.begin(), values.end(), bytes_.begin() + offset);
}

}  // namespace brimvale
