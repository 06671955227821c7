#include "steps/patches/hash_code.h"

#include <numeric>
#include <vector>

#include "core/brimvale_generator.h"
#include "core/random_source.h"

namespace brimvale {

namespace {

// Copies the sprite table at $E930 into the sprite buffer, eight bytes a row,
// last row first, at $E914 of the fixed bank.
constexpr std::array<std::uint8_t, 25> kCopyRoutine{
    0xA0, 0x07, 0xA2, 0x2F, 0xBD, 0x30, 0xE9, 0x99, 0x00, 0x02, 0x8A, 0x29, 0x07,
    0xD0, 0x05, 0x98, 0x18, 0x69, 0x28, 0xA8, 0x88, 0xCA, 0x10, 0xEC, 0x60};
constexpr std::int64_t kCopyRoutineOffset = 0x3E924;
constexpr std::array<std::uint8_t, 3> kHook{0x4C, 0x14, 0xE9};  // JMP $E914
constexpr std::int64_t kHookOffset = 0x317B1;
constexpr std::int64_t kSpriteTableOffset = 0x3E940;

constexpr std::array<std::uint8_t, 6> kRowY{0x2E, 0x46, 0x5E, 0x76, 0x8E, 0xA6};
constexpr std::uint8_t kLeftX = 0xE7;
constexpr std::uint8_t kRightX = 0xEF;
constexpr std::uint8_t kMirrored = 0x40;

}  // namespace

std::array<std::uint8_t, 6> hashBytes(std::int64_t seed, const std::string& flags) {
    RandomSource random(seed);
    random.discard(1);
    std::array<std::uint8_t, 256> permutation{};
    std::iota(permutation.begin(), permutation.end(), std::uint8_t{0});
    random.forwardShuffle(permutation, 0, permutation.size());

    const std::string text = toString(seed) + flags + std::string(kHashVersionText);
    std::array<std::uint8_t, 6> hash{};
    for (std::size_t k = 0; k < hash.size(); ++k) {
        std::uint8_t h = permutation[k];
        for (const char c : text) {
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

void BrimvaleGenerator::addHashCode(std::int64_t seed, std::string flags) {
    romImage.writeBytes(kCopyRoutineOffset, kCopyRoutine);
    romImage.writeBytes(kHookOffset, kHook);
    const auto symbols = hashSymbols(seed, flags);
    for (std::size_t r = 0; r < symbols.size(); ++r) {
        const HashSymbolTiles& symbol = kHashSymbolTiles[static_cast<std::size_t>(symbols[r])];
        const bool mirrored = symbol.right == 0;
        const std::array<std::uint8_t, 8> row{
            kRowY[r], symbol.left, 0x00, kLeftX,
            kRowY[r], mirrored ? symbol.left : symbol.right, mirrored ? kMirrored : std::uint8_t{0},
            kRightX};
        romImage.writeBytes(kSpriteTableOffset + 8 * static_cast<std::int64_t>(r), row);
    }
}

}  // namespace brimvale
