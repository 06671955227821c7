/*
 * Derives six hash symbols from a seed and flags text and writes them, with the routine that shows
 * them, into the image. hashBytes runs a Pearson hash whose permutation is shuffled from the seed,
 * and hashSymbols reduces each byte to a symbol index. The symbol overload of addHashCode writes
 * the copy routine, the hook jump and one eight-byte sprite row per symbol; the seed overload only
 * feeds it.
 */
#include "steps/patches/hash_code.h"

#include <numeric>
#include <string>
#include <vector>

#include "core/random_source.h"
#include "core/version.h"

namespace brimvale::patches {

namespace {

// The copy routine reads the sprite table through the address it names, so
// the table is written where that address lies.
static_assert(kFixedBank.offsetOf(kSpriteTableAddress) == kSpriteTableOffset);
// Bytes 5 and 6 of the assembled routine hold the table address, low byte first, so moving the
// table without reassembling fails the build.
static_assert(kCopyRoutine[5] == (kSpriteTableAddress & 0xFF) && kCopyRoutine[6] == (kSpriteTableAddress >> 8));
static_assert(callTarget(kHashHook) == kCopyRoutineAddress);

constexpr std::array<std::uint8_t, 6> kRowY{0x2E, 0x46, 0x5E, 0x76, 0x8E, 0xA6};
constexpr std::uint8_t kLeftX = 0xE7;
constexpr std::uint8_t kRightX = 0xEF;
// Bit 6 of an NES sprite attribute byte flips the sprite horizontally.
constexpr std::uint8_t kMirrored = 0x40;

}  // namespace

std::array<std::uint8_t, 6> hashBytes(std::int64_t seed, const std::string& flags) {
    RandomSource random(seed);
    random.discard(1);
    std::array<std::uint8_t, 256> permutation{};
    std::iota(permutation.begin(), permutation.end(), std::uint8_t{0});
    random.forwardShuffle(permutation, 0, permutation.size());

    // The decimal seed, the flags text and the version text are hashed as one string, so changing
    // any of them changes the symbols.
    const std::string text = std::to_string(seed) + flags + std::string(kHashVersionText);
    std::array<std::uint8_t, 6> hash{};
    for (std::size_t k = 0; k < hash.size(); ++k) {
        std::uint8_t h = permutation[k];
        for (const char c : text) {
            // Each character is XORed into h and looked up again; starting byte k from
            // permutation[k] keeps the six bytes apart.
            h = permutation[static_cast<std::uint8_t>(c) ^ h];
        }
        hash[k] = h;
    }
    return hash;
}

std::array<int, 6> hashSymbols(std::int64_t seed, const std::string& flags) {
    const auto hash = hashBytes(seed, flags);
    std::array<int, 6> symbols{};
    for (std::size_t r = 0; r < hash.size(); ++r) {
        symbols[r] = hash[r] % static_cast<int>(kHashSymbolTiles.size());
    }
    return symbols;
}

void addHashCode(RomImage& image, std::int64_t seed, const std::string& flags) {
    addHashCode(image, hashSymbols(seed, flags));
}

void addHashCode(RomImage& image, const std::array<int, 6>& symbols) {
    image.writeBytes(kCopyRoutineOffset, kCopyRoutine);
    image.writeBytes(kHashHookOffset, kHashHook);
    for (std::size_t r = 0; r < symbols.size(); ++r) {
        const HashSymbolTiles& symbol = kHashSymbolTiles[static_cast<std::size_t>(symbols[r])];
        const bool mirrored = symbol.right == 0;
        // Two sprites in NES order Y, tile, attribute, X; symbol 0, {0x91, 0}, in row 0 gives 2E
        // 91 00 E7 2E 91 40 EF.
        const std::array<std::uint8_t, 8> row{kRowY[r],
                                              symbol.left,
                                              0x00,
                                              kLeftX,
                                              kRowY[r],
                                              mirrored ? symbol.left : symbol.right,
                                              mirrored ? kMirrored : std::uint8_t{0},
                                              kRightX};
        image.writeBytes(kSpriteTableOffset + 8 * static_cast<std::int64_t>(r), row);
    }
}

}  // namespace brimvale::patches
