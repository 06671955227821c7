#pragma once

#include <array>
#include <cstdint>

#include "core/rom_image.h"
#include "steps/items/item_decisions.h"

namespace brimvale::items {

// The card layout of the N-Spade game: one face number (0 to 5) per card
// position. The layout is always shuffled from this fixed list.
inline constexpr std::int64_t kCardLayout = 0x2D721;
inline constexpr std::array<std::uint8_t, 18> kCardFaces{0, 1, 3, 0, 4, 2, 5, 2, 0, 4, 3, 1, 5, 1, 2, 0, 1, 2};

// The prize code of each of the six faces, and the codes a face can get:
// the item codes without the anchor and the Warp Whistle, and the special
// prize 14.
inline constexpr std::int64_t kPrizeTable = 0x2DE3C;
inline constexpr int kFaceCount = 6;
inline constexpr std::array<std::uint8_t, 12> kPrizeCodes{1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 13, 14};
inline constexpr std::uint8_t kSpecialPrize = 14;

// Bytes of the game that follow which face carries the special prize.
inline constexpr std::int64_t kSpecialFaceA = 0x2DD4A;   // 0xFF, or the face
inline constexpr std::int64_t kPrizePatchB = 0x2DD5B;    // 0x0F
inline constexpr std::int64_t kSpecialFaceC = 0x2DD78;   // 0x0F, or the face
inline constexpr std::int64_t kSpecialPrizeD = 0x2DD79;  // 0xF0 with the special prize
inline constexpr std::int64_t kPrizePatchE = 0x2DD7E;    // 0xDE

// Lays the cards out anew from the fixed face list.
CardLayoutDecisions shuffleNGame(RomImage& image, std::int64_t seed);
// Gives the six faces six different prizes.
CardPrizeDecisions randomizeNGamePrizes(RomImage& image, std::int64_t seed);

}  // namespace brimvale::items
