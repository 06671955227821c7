#include <array>

#include "core/brimvale_generator.h"

namespace brimvale {

namespace {

// NES colour numbers in the order of the colour list.
constexpr std::array<std::uint8_t, 10> kMarioColours{0x16, 0x32, 0x2A, 0x24, 0x31,
                                                     0x30, 0x3D, 0x0C, 0x1A, 0x03};
// The two places of the palette data that hold Mario's main colour.
constexpr std::array<std::int64_t, 2> kMarioColourOffsets{0x3782C, 0x1053A};

}  // namespace

// The master draw is used as it is, and only when the colour is random.
void BrimvaleGenerator::changeMarioPalette(std::int64_t r, std::int32_t color) {
    const auto chosen = static_cast<std::uint32_t>(color);
    const std::size_t index = chosen < kMarioColours.size()
                                  ? chosen
                                  : static_cast<std::size_t>(static_cast<std::uint64_t>(r) % kMarioColours.size());
    for (const auto offset : kMarioColourOffsets) {
        romImage.setByte(offset, kMarioColours[index]);
    }
}

}  // namespace brimvale
