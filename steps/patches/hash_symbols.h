#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/image_identity.h"
#include "core/rom_image.h"
#include "steps/patches/hash_symbol_names.h"

namespace brimvale::patches {

// The hash symbols as the player sees them outside the game: by name, and as
// pictures decoded from the player's own image, the way the title screen's
// 1P/2P menu draws them.

// The six symbols of a seed and flags text, top row first.
std::array<std::string_view, 6> hashSymbolNames(std::int64_t seed, const std::string& flags);
// The same, joined by ", ".
std::string hashSymbolLine(std::int64_t seed, const std::string& flags);
// The line of symbols hashSymbols gave.
std::string hashSymbolLine(const std::array<int, 6>& symbols);

// Where the title screen takes its sprites from. Its sprites are 8x16 and
// come from the $1000 pattern table, so an odd tile number T draws tile T-1
// on top and T below. Sprite tiles below $C0 come from 1 KB CHR bank $04,
// the others from bank $7F; the 32 bytes of T start at
// kChrStart + bank * 0x400 + ((T - 1) & 0x3F) * 16.
inline constexpr std::int64_t kChrStart = 0x40010;
inline constexpr std::int64_t kChrBankSize = 0x400;
inline constexpr std::uint8_t kTitleLowSpriteBank = 0x04;
inline constexpr std::uint8_t kTitleHighSpriteBank = 0x7F;
inline constexpr std::uint8_t kTitleHighTilesFrom = 0xC0;
// Sprite palette 0 of the title screen: four NES colour numbers, the first
// transparent.
inline constexpr std::int64_t kTitleSpritePaletteOffset = 0x326BD;

// The 64 colours of the NES picture unit as 0xRRGGBB, in the widely used
// 2C02 rendering of the NESdev wiki's "PPU palettes" page.
inline constexpr std::array<std::uint32_t, 64> kNesColours{
    0x545454, 0x001E74, 0x081090, 0x300088, 0x440064, 0x5C0030, 0x540400, 0x3C1800, 0x202A00, 0x083A00, 0x004000,
    0x003C00, 0x00323C, 0x000000, 0x000000, 0x000000, 0x989698, 0x084CC4, 0x3032EC, 0x5C1EE4, 0x8814B0, 0xA01464,
    0x982220, 0x783C00, 0x545A00, 0x287200, 0x087C00, 0x007628, 0x006678, 0x000000, 0x000000, 0x000000, 0xECEEEC,
    0x4C9AEC, 0x787CEC, 0xB062EC, 0xE454EC, 0xEC58B4, 0xEC6A64, 0xD48820, 0xA0AA00, 0x74C400, 0x4CD020, 0x38CC6C,
    0x38B4CC, 0x3C3C3C, 0x000000, 0x000000, 0xECEEEC, 0xA8CCEC, 0xBCBCEC, 0xD4B2EC, 0xECAEEC, 0xECAED4, 0xECB4B0,
    0xE4C490, 0xCCD278, 0xB4DE78, 0xA8E290, 0x98E2B4, 0xA0D6E4, 0xA0A2A0, 0x000000, 0x000000};

// A symbol as 16x16 pixels, row by row, four bytes a pixel (red, green,
// blue, alpha); transparent pixels are all zero.
struct SymbolPicture {
    static constexpr int kSide = 16;
    std::array<std::uint8_t, kSide * kSide * 4> rgba{};
};
// clang-format on

// Decodes symbol 0 to 11 from the image's tiles and title palette; the
// image's layout is trusted (a read outside it throws GenerationError).
SymbolPicture decodeHashSymbol(const RomImage& image, int symbol);

// The six pictures of a seed and flags text, top row first, decoded from the
// player's input image; nothing for an image the known table does not name,
// whose tiles may show anything.
std::optional<std::array<SymbolPicture, 6>> hashSymbolPictures(const RomImage& image, std::int64_t seed,
                                                               const std::string& flags,
                                                               std::span<const KnownImage> known = kKnownImages);
// The same for an image already known to be a known dump (its identity
// taken once, when it was read).
std::array<SymbolPicture, 6> knownImageHashPictures(const RomImage& image, std::int64_t seed, const std::string& flags);
// The same with the symbols hashSymbols gave.
std::array<SymbolPicture, 6> knownImageHashPictures(const RomImage& image, const std::array<int, 6>& symbols);

}  // namespace brimvale::patches
