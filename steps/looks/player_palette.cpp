/*
 * Writes one NES colour to both of Mario's palette places. The colour comes from the list, or from
 * the draw when the choice falls outside the list.
 */
#include "steps/looks/player_palette.h"

namespace brimvale::looks {

PaletteDecisions changeMarioPalette(RomImage& image, std::int64_t draw, std::int32_t color) {
    // A negative choice becomes a large unsigned value here, so it also falls to the draw.
    const auto chosen = static_cast<std::uint32_t>(color);
    const std::size_t index = chosen < kMarioColours.size()
                                  ? chosen
                                  : static_cast<std::size_t>(static_cast<std::uint64_t>(draw) % kMarioColours.size());
    for (const auto offset : kMarioColourOffsets) {
        image.setByte(offset, kMarioColours[index]);
    }
    return {static_cast<int>(index), kMarioColours[index]};
}

}  // namespace brimvale::looks
