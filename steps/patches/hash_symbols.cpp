/*
 * Presents the hash symbols outside the game: as names, as a comma-joined line, and as 16x16 RGBA
 * pictures decoded from the image's own sprite tiles and title palette. decodeHashSymbol paints
 * the left 8x16 half and then the right one, reusing the left tile mirrored where the right is 0;
 * each half goes through paintHalf, which reads the 32 bytes that tilePairOffset finds.
 * hashSymbolPictures decodes only an image that identifyImage names; knownImageHashPictures assume
 * that check was already made.
 */
#include "steps/patches/hash_symbols.h"

#include "core/generation_error.h"
#include "steps/patches/hash_code.h"

namespace brimvale::patches {

namespace {

// Names and tiles share the symbol number, so both tables must stay the same length.
static_assert(kHashSymbolNames.size() == kHashSymbolTiles.size());

constexpr int kTileSide = 8;
constexpr std::uint8_t kTransparent = 0;

// The offset of the 32 bytes of the 8x16 sprite tile T (top tile T-1, bottom T).
std::int64_t tilePairOffset(std::uint8_t tile) {
    const std::int64_t bank = tile < kTitleHighTilesFrom ? kTitleLowSpriteBank : kTitleHighSpriteBank;
    // For tile 0x91: bank 4, and (0x90 & 0x3F) * 16 = 0x100, so the pair starts at 0x40010 +
    // 0x1000 + 0x100 = 0x41110; the mask keeps the pair within its 1 KB bank of 64 tiles.
    return kChrStart + bank * kChrBankSize + ((tile - 1) & 0x3F) * 16;
}

// Paints one 8x16 half at column x0; colour numbers index the palette.
void paintHalf(const RomImage& image, std::uint8_t tile, bool mirrored, int x0,
               const std::array<std::uint8_t, 4>& palette, SymbolPicture& picture) {
    const std::vector<std::uint8_t> bytes = image.bytes(tilePairOffset(tile), 32);
    for (int y = 0; y < 2 * kTileSide; ++y) {
        // Each 8x8 tile: 8 bytes of the low bit plane, then 8 of the high.
        const std::size_t row = static_cast<std::size_t>((y / kTileSide) * 16 + y % kTileSide);
        const std::uint8_t low = bytes[row];
        const std::uint8_t high = bytes[row + 8];
        for (int x = 0; x < kTileSide; ++x) {
            // Bit 7 holds the leftmost pixel, so the two planes' bits at 7 - x form that pixel's
            // colour number 0 to 3.
            const int bit = 7 - x;
            const int value = ((low >> bit) & 1) | (((high >> bit) & 1) << 1);
            // Colour 0 is left untouched, and since the picture starts zeroed, it stays the
            // all-zero transparent pixel the picture type promises.
            if (value == kTransparent) {
                continue;
            }
            // The NES palette byte is masked to six bits to index the 64-colour table.
            const std::uint32_t rgb = kNesColours[palette[static_cast<std::size_t>(value)] & 0x3F];
            // Mirroring reverses the column within the half; the two halves never overlap, since
            // they start at x0 0 and 8.
            const int px = x0 + (mirrored ? kTileSide - 1 - x : x);
            const auto at = static_cast<std::size_t>((y * SymbolPicture::kSide + px) * 4);
            picture.rgba[at] = static_cast<std::uint8_t>(rgb >> 16);
            picture.rgba[at + 1] = static_cast<std::uint8_t>(rgb >> 8);
            picture.rgba[at + 2] = static_cast<std::uint8_t>(rgb);
            picture.rgba[at + 3] = 0xFF;
        }
    }
}

}  // namespace

namespace {

std::array<std::string_view, 6> namesOf(const std::array<int, 6>& symbols) {
    std::array<std::string_view, 6> names{};
    for (std::size_t r = 0; r < symbols.size(); ++r) {
        // The .at call throws std::out_of_range for a symbol outside 0 to 11.
        names[r] = kHashSymbolNames.at(static_cast<std::size_t>(symbols[r]));
    }
    return names;
}

}  // namespace

std::array<std::string_view, 6> hashSymbolNames(std::int64_t seed, const std::string& flags) {
    return namesOf(patches::hashSymbols(seed, flags));
}

std::string hashSymbolLine(std::int64_t seed, const std::string& flags) {
    return hashSymbolLine(patches::hashSymbols(seed, flags));
}

std::string hashSymbolLine(const std::array<int, 6>& symbols) {
    std::string line;
    for (const std::string_view name : namesOf(symbols)) {
        if (!line.empty()) {
            line += ", ";
        }
        line += name;
    }
    return line;
}

SymbolPicture decodeHashSymbol(const RomImage& image, int symbol) {
    // The range is checked here because the symbol indexes the tile table directly.
    if (symbol < 0 || symbol >= static_cast<int>(kHashSymbolTiles.size())) {
        throw GenerationError("There is no hash symbol " + std::to_string(symbol) + ".");
    }
    std::array<std::uint8_t, 4> palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        palette[i] = image.byte(kTitleSpritePaletteOffset + static_cast<std::int64_t>(i));
    }
    const HashSymbolTiles& tiles = kHashSymbolTiles[static_cast<std::size_t>(symbol)];
    SymbolPicture picture;
    paintHalf(image, tiles.left, false, 0, palette, picture);
    if (tiles.right == 0) {
        paintHalf(image, tiles.left, true, kTileSide, palette, picture);
    } else {
        paintHalf(image, tiles.right, false, kTileSide, palette, picture);
    }
    return picture;
}

std::optional<std::array<SymbolPicture, 6>> hashSymbolPictures(const RomImage& image, std::int64_t seed,
                                                               const std::string& flags,
                                                               std::span<const KnownImage> known) {
    if (!identifyImage(image.data(), known).known()) {
        return std::nullopt;
    }
    return knownImageHashPictures(image, seed, flags);
}

std::array<SymbolPicture, 6> knownImageHashPictures(const RomImage& image, std::int64_t seed,
                                                    const std::string& flags) {
    return knownImageHashPictures(image, patches::hashSymbols(seed, flags));
}

std::array<SymbolPicture, 6> knownImageHashPictures(const RomImage& image, const std::array<int, 6>& symbols) {
    std::array<SymbolPicture, 6> pictures{};
    for (std::size_t r = 0; r < symbols.size(); ++r) {
        pictures[r] = decodeHashSymbol(image, symbols[r]);
    }
    return pictures;
}

}  // namespace brimvale::patches
