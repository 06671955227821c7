/*
 * Tests two enemy steps run on a synthetic image. One writes fixed code bytes plus seven drawn
 * values from 1 to 5. The other writes two different values below 7 to two addresses. Each test
 * seeds a twin RandomSource with the same seed and discards two draws, then replays the step's
 * later draws. So the expected bytes follow from the seed alone, and any change in the order or
 * number of draws fails the test.
 */
#include <gtest/gtest.h>

#include "generator/brimvale_generator.h"
#include "steps/enemies/koopa_kids.h"
#include "support/synthetic_image.h"

namespace brimvale {
namespace {

using namespace enemies;

template <std::size_t N>
void expectBytes(const RomImage& rom, std::int64_t at, const std::array<std::uint8_t, N>& bytes) {
    // Reads N bytes from `at` and compares them as vectors; a failure prints the start address in
    // hex.
    EXPECT_EQ(rom.bytes(at, N), std::vector<std::uint8_t>(bytes.begin(), bytes.end())) << std::hex << at;
}

TEST(KoopaKidHP, WritesTheRoutinesAndSevenDrawnStompCounts) {
    // Ten seeds, so the fixed bytes are shown not to depend on the seed while the drawn ones do.
    for (std::int64_t seed = 1; seed <= 10; ++seed) {
        BrimvaleGenerator generator;
        generator.setImage(test_support::buildSyntheticImage(1));
        enemies::randomizeKoopaKidHP(generator.rom(), seed);
        const RomImage& rom = generator.rom();
        expectBytes(rom, 0x2FE1, std::array<std::uint8_t, 3>{0x20, 0xB0, 0xBF});
        expectBytes(
            rom, 0x3FC0,
            std::array<std::uint8_t, 12>{0x98, 0xC9, 0x02, 0x90, 0x02, 0xA9, 0x02, 0xA8, 0xB9, 0x82, 0xAE, 0x60});
        expectBytes(rom, 0x3830,
                    std::array<std::uint8_t, 16>{0xB5, 0x7F, 0xAC, 0x27, 0x07, 0xD9, 0x30, 0xB8, 0xB0, 0x03, 0x4C, 0x8D,
                                                 0xB1, 0x4C, 0x93, 0xB1});
        EXPECT_EQ(rom.byte(0x3037), 0x05);
        expectBytes(rom, 0x3197, std::array<std::uint8_t, 3>{0x4C, 0x20, 0xB8});
        RandomSource twin(seed);
        // The expected values start at the twin's third draw.
        twin.discard(2);
        for (std::int64_t at = 0x3840; at <= 0x3846; ++at) {
            const auto hp = rom.byte(at);
            EXPECT_GE(hp, 1);
            EXPECT_LE(hp, 5);
            // below(5) gives 0 to 4, and the +1 shifts it to 1 to 5; a draw of 4 gives 5.
            EXPECT_EQ(hp, twin.below(5) + 1);
        }
    }
}

TEST(KoopaKidEarthquakes, TwoDifferentWorldsRedrawingRepeats) {
    int redraws = 0;
    for (std::int64_t seed = 1; seed <= 60; ++seed) {
        BrimvaleGenerator generator;
        generator.setImage(test_support::buildSyntheticImage(1));
        enemies::swapKoopaKidEarthquakes(generator.rom(), seed);
        const auto first = generator.rom().byte(kFirstEarthquake);
        const auto second = generator.rom().byte(kSecondEarthquake);
        EXPECT_LE(first, 6);
        EXPECT_LE(second, 6);
        EXPECT_NE(first, second);

        RandomSource twin(seed);
        twin.discard(2);
        EXPECT_EQ(first, twin.below(7));
        // The second value is redrawn until it differs from the first, and each redraw is counted.
        auto drawn = twin.below(7);
        while (drawn == first) {
            ++redraws;
            drawn = twin.below(7);
        }
        EXPECT_EQ(second, drawn);
    }
    // Across 60 seeds at least one redraw must happen, so the redraw branch is actually exercised.
    EXPECT_GT(redraws, 0);
}

}  // namespace
}  // namespace brimvale
