/*
 * Writes a fixed title sprite palette, then marks the sprite tiles of every hash symbol. A
 * symbol's tile picks its bank by comparing with kTitleHighTilesFrom and its slot from (tile - 1)
 * & 0x3F. Each 8x16 sprite spans 32 bytes. Tile 0 is skipped.
 */
#include "steps/patches/hash_code.h"
#include "steps/patches/hash_symbols.h"
#include "support/synthetic_image.h"

namespace brimvale::test_support {

using namespace brimvale::patches;

void drawSymbolTiles(std::vector<std::uint8_t>& image) {
    const std::array<std::uint8_t, 4> palette{0x0F, 0x16, 0x30, 0x01};
    std::copy(palette.begin(), palette.end(), image.begin() + kTitleSpritePaletteOffset);
    for (const HashSymbolTiles& tiles : kHashSymbolTiles) {
        for (const std::uint8_t tile : {tiles.left, tiles.right}) {
            if (tile == 0) {
                continue;
            }
            const std::int64_t bank = tile < kTitleHighTilesFrom ? kTitleLowSpriteBank : kTitleHighSpriteBank;
            // Tile 0x41 gives (0x40) & 0x3F = slot 0 of its bank.
            const auto at = static_cast<std::size_t>(kChrStart + bank * kChrBankSize + ((tile - 1) & 0x3F) * 16);
            // Both halves are cleared first, so only the marks below show.
            std::fill(image.begin() + static_cast<std::ptrdiff_t>(at),
                      image.begin() + static_cast<std::ptrdiff_t>(at + 32), 0);
            image[at] = 0xC0;           // top tile, row 0, low plane: pixels 0 and 1
            image[at + 8] = 0x40;       // row 0, high plane: pixel 1 is colour 3
            image[at + 16 + 7] = tile;  // bottom tile, row 7, low plane
        }
    }
}

}  // namespace brimvale::test_support
