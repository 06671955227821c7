#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace brimvale {

// The whole cartridge image in memory, header included. Every step reads and
// writes it through these checked accessors: an offset outside the image
// raises GenerationError instead of touching memory it does not own.
class RomImage {
public:
    RomImage() = default;
    explicit RomImage(std::vector<std::uint8_t> bytes);

    std::int64_t size() const { return static_cast<std::int64_t>(bytes_.size()); }
    bool contains(std::int64_t offset, std::int64_t count = 1) const {
        return offset >= 0 && count >= 0 && offset <= size() && count <= size() - offset;
    }

    // One comparison a byte: a negative offset, taken as unsigned, lies
    // beyond every image.
    std::uint8_t byte(std::int64_t offset) const {
        if (static_cast<std::uint64_t>(offset) >= bytes_.size()) {
            refuse(offset, 1, "a read");
        }
        return bytes_[static_cast<std::size_t>(offset)];
    }
    void setByte(std::int64_t offset, std::uint8_t value) {
        if (static_cast<std::uint64_t>(offset) >= bytes_.size()) {
            refuse(offset, 1, "a write");
        }
        bytes_[static_cast<std::size_t>(offset)] = value;
    }

    std::uint8_t lowNibble(std::int64_t offset) const { return byte(offset) & 0x0F; }
    std::uint8_t highNibble(std::int64_t offset) const { return byte(offset) >> 4; }
    // Nibble writes keep the other nibble as the image holds it now.
    void setLowNibble(std::int64_t offset, std::uint8_t value);
    void setHighNibble(std::int64_t offset, std::uint8_t value);

    // 16-bit pointers, low byte first.
    std::uint16_t word(std::int64_t offset) const;
    void setWord(std::int64_t offset, std::uint16_t value);

    std::vector<std::uint8_t> bytes(std::int64_t offset, std::int64_t count) const;
    void writeBytes(std::int64_t offset, std::span<const std::uint8_t> values);

    const std::vector<std::uint8_t>& data() const { return bytes_; }
    std::vector<std::uint8_t> release() { return std::move(bytes_); }

private:
    void require(std::int64_t offset, std::int64_t count, const char* what) const {
        if (!contains(offset, count)) {
            refuse(offset, count, what);
        }
    }
    [[noreturn]] void refuse(std::int64_t offset, std::int64_t count, const char* what) const;

    std::vector<std::uint8_t> bytes_;
};

}  // namespace brimvale
