/*
 * Tests writeAirshipPointers. For each index k of the castle list it writes
 * kAirships[castles[k]]'s layout pointer at 0x19291 + 2k and its enemy pointer at 0x192A1 + 2k,
 * low byte first. The image is filled with 0x77, so any word left untouched reads 0x7777. Lists
 * that cannot be written throw GenerationError before any byte changes.
 */
#include <gtest/gtest.h>

#include "core/generation_error.h"
#include "generator/brimvale_generator.h"
#include "steps/levels/airship_spots.h"

namespace brimvale {

using namespace brimvale::levels;
namespace {

// castles[k] is the kAirships index whose pointers go to slot k.
struct AirshipCase {
    std::vector<int> castles;
};

class AirshipSpots : public ::testing::TestWithParam<AirshipCase> {};

TEST_P(AirshipSpots, EachWorldNamesTheAirshipOfTheCastleOnItsSpot) {
    const auto& castles = GetParam().castles;
    BrimvaleGenerator g;
    g.setImage(std::vector<std::uint8_t>(0x20000, 0x77));
    levels::writeAirshipPointers(g.rom(), castles);
    for (std::size_t k = 0; k < 8; ++k) {
        const auto at = static_cast<std::int64_t>(2 * k);
        if (k < castles.size()) {
            const auto& ship = kAirships[static_cast<std::size_t>(castles[k])];
            EXPECT_EQ(g.rom().bytes(0x19291 + at, 2), (std::vector<std::uint8_t>{ship.layoutLow, ship.layoutHigh}));
            EXPECT_EQ(g.rom().bytes(0x192A1 + at, 2), (std::vector<std::uint8_t>{ship.enemyLow, ship.enemyHigh}));
        } else {  // worlds past the list, and World 8, stay as they were
            EXPECT_EQ(g.rom().word(0x19291 + at), 0x7777);
            EXPECT_EQ(g.rom().word(0x192A1 + at), 0x7777);
        }
    }
}

// The cases are all seven in order, a permutation, an empty list that writes nothing, and a
// repeated index whose pointers fill two slots.
INSTANTIATE_TEST_SUITE_P(Orders, AirshipSpots,
                         ::testing::Values(AirshipCase{{0, 1, 2, 3, 4, 5, 6}}, AirshipCase{{3, 0, 6, 5, 1, 2, 4}},
                                           AirshipCase{{}}, AirshipCase{{2, 2}}));

// Eight entries, index 7 and index -1 are each refused. The first word staying 0x7777 shows that
// even valid entries at the front of the list were not written.
TEST(AirshipSpotsRefusal, ListsWithoutAnAirshipForEveryEntryWriteNothing) {
    for (const std::vector<int>& castles :
         {std::vector<int>{0, 1, 2, 3, 4, 5, 6, 0}, std::vector<int>{0, 7}, std::vector<int>{-1}}) {
        BrimvaleGenerator g;
        g.setImage(std::vector<std::uint8_t>(0x20000, 0x77));
        EXPECT_THROW(levels::writeAirshipPointers(g.rom(), castles), GenerationError);
        EXPECT_EQ(g.rom().word(0x19291), 0x7777);
    }
}

}  // namespace
}  // namespace brimvale
