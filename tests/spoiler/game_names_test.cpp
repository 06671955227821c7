#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/generation_error.h"
#include "core/world_tables.h"
#include "spoiler/game_names.h"
#include "spoiler/game_names_data.h"
#include "steps/enemies/stage_enemies.h"
#include "steps/items/item_places.h"
#include "steps/levels/hammer_spots.h"
#include "steps/levels/level_shuffle.h"
#include "support/synthetic_image.h"

namespace brimvale {
namespace {

TEST(GameNames, TablesHaveTheGameShape) {
    std::map<int, int> perWorld;
    for (const LevelSpotName& spot : kLevelSpotNames) {
        ++perWorld[spot.world];
        EXPECT_FALSE(spot.name.empty()) << spot.world << "-" << spot.entry;
    }
    EXPECT_EQ(perWorld, (std::map<int, int>{{1, 21}, {2, 47}, {3, 52}, {4, 34}, {5, 42}, {6, 57}, {7, 46}, {8, 41}}));

    ASSERT_EQ(kLostLevelNames.size(), 8u);
    for (std::size_t i = 0; i < levels::kLostLevels.size(); ++i) {
        // The lost levels the level shuffle adds are the documented ones.
        const levels::LostLevel& added = levels::kLostLevels[i];
        EXPECT_EQ(kLostLevelNames[i].number, added.number);
        EXPECT_EQ(lostLevelName(added.number,
                                {added.tileset, static_cast<std::uint16_t>(added.enemyLow | added.enemyHigh << 8),
                                 static_cast<std::uint16_t>(added.layoutLow | added.layoutHigh << 8)}),
                  kLostLevelNames[i].name);
    }

    std::set<int> codes;
    for (const ItemName& item : kItemNames) {
        codes.insert(item.code);
    }
    EXPECT_EQ(codes.size(), kItemNames.size());
    EXPECT_EQ(*codes.begin(), 1);
    EXPECT_EQ(*codes.rbegin(), 14);
    EXPECT_EQ(codes.size(), 14u);
}

// Every code the steps can write or meet has a name in the facts' tables,
// and each table holds a code once.
TEST(GameNames, EveryCodeOfTheStepsHasAName) {
    std::set<int> enemyCodes;
    for (const EnemyName& enemy : kEnemyNames) {
        EXPECT_TRUE(enemyCodes.insert(enemy.code).second) << enemy.code;
        EXPECT_FALSE(enemy.name.empty()) << enemy.code;
    }
    // The listing's whole range, 0x00 to 0xD6, and nothing past it.
    EXPECT_EQ(enemyCodes.size(), 0xD7u);
    EXPECT_EQ(*enemyCodes.rbegin(), 0xD6);
    for (const auto group : enemies::kReplacementGroups) {
        for (const std::uint8_t code : group) {
            EXPECT_TRUE(enemyName(code)) << int{code};
        }
    }
    EXPECT_EQ(enemyName(0x72), "Goomba");
    EXPECT_FALSE(enemyName(0xD7));

    // Every music code has a name; one the game does not define is named by
    // what it plays, with its code.
    for (int code = 0; code <= 15; ++code) {
        ASSERT_TRUE(musicName(code)) << code;
        EXPECT_EQ(musicName(code)->find("undefined"), std::string_view::npos) << code;
    }
    EXPECT_EQ(musicName(8), "Athletic");
    EXPECT_EQ(musicName(11), "P-Switch tune (code 11)");
    EXPECT_EQ(musicName(15), "World 7 map theme (code 15)");
    EXPECT_FALSE(musicName(16));

    // Every kind 0x00 to 0x10, the Coin Ship the map Bros step may write
    // among them.
    for (int kind = 0; kind <= 0x10; ++kind) {
        EXPECT_TRUE(mapObjectKindName(kind)) << kind;
    }
    EXPECT_EQ(mapObjectKindName(0x02), "Airship");
    EXPECT_EQ(mapObjectKindName(0x05), "Sledge Bro");
    EXPECT_EQ(mapObjectKindName(0x0B), "Coin Ship");

    for (int face = 0; face <= 5; ++face) {
        EXPECT_EQ(cardFaceName(face).find("unknown"), std::string::npos) << face;
    }
    EXPECT_EQ(tilesetName(4), "High-Up");
    // The six places the chest and warpless steps write outside the map
    // objects all have names.
    for (const std::int64_t place : items::kStageChests) {
        EXPECT_TRUE(itemPlaceName(place)) << place;
    }
    for (const std::int64_t place : items::kWhistleSpots) {
        EXPECT_TRUE(itemPlaceName(place)) << place;
    }
    EXPECT_EQ(itemPlaceName(0x3B14B), "Whistle Toad House (behind 1-3)");

    // Every battle's enemy data has its Bros.
    for (const std::int64_t data : levels::kHammerBattleEnemyData) {
        EXPECT_TRUE(brosInBattle(static_cast<std::uint16_t>(data - levels::kEnemyDataShift))) << data;
    }
}

// The tileset-to-bank table finds the stage header the facts list for every
// documented level, so that headers are named by their levels.
TEST(GameNames, LayoutPointersLeadToTheDocumentedStageHeaders) {
    int checked = 0;
    for (const LevelSpotName& spot : kLevelSpotNames) {
        if (spot.layoutFileOffset == 0) {
            EXPECT_FALSE(layoutFileOffset(spot.tileset, spot.layoutPointer)) << spot.name;
            continue;
        }
        EXPECT_EQ(layoutFileOffset(spot.tileset, spot.layoutPointer), spot.layoutFileOffset)
            << spot.world << "-" << spot.entry;
        ++checked;
    }
    for (const LostLevelName& lost : kLostLevelNames) {
        EXPECT_EQ(layoutFileOffset(lost.tileset, lost.layoutPointer), lost.layoutFileOffset) << lost.name;
    }
    EXPECT_GT(checked, 300);
    EXPECT_FALSE(layoutFileOffset(15, 0xA000));  // no layout bank
    EXPECT_FALSE(layoutFileOffset(1, 0x8000));   // outside the bank's window
}

TEST(GameNames, NamesALevelOnlyWhereTheImageHasTheDocumentedPointers) {
    RomImage image(test_support::buildSyntheticImage(1));
    // World 1, entry 3 is 1-3 in the game: give the synthetic image its pointers.
    const WorldTable table = worldTable(image, 1);
    image.setLowNibble(table.rowTilesetAt(3), 1);
    image.setWord(table.enemyPointerAt(3), 0xC2EE);
    image.setWord(table.layoutPointerAt(3), 0xAE09);
    EXPECT_EQ(levelName(1, 3, levelPointersAt(image, 1, 3)), "1-3");

    // Entry 0 (1-1 in the game) keeps the synthetic pointers.
    image.setWord(table.layoutPointerAt(0), 0x1234);
    EXPECT_EQ(levelName(1, 0, levelPointersAt(image, 1, 0)), "World 1, entry 0, layout 0x1234");

    // Every field counts: one that differs takes the name away.
    const LevelPointers game{1, 0xC2EE, 0xAE09};
    EXPECT_EQ(levelName(1, 3, game), "1-3");
    EXPECT_EQ(levelName(1, 3, {3, 0xC2EE, 0xAE09}), "World 1, entry 3, layout 0xAE09");
    EXPECT_EQ(levelName(1, 3, {1, 0xC2EF, 0xAE09}), "World 1, entry 3, layout 0xAE09");
    EXPECT_EQ(levelName(1, 4, game), "World 1, entry 4, layout 0xAE09");  // right level, other entry
    EXPECT_EQ(levelName(8, 40, {2, 0xD5CD, 0xBC2D}), "8-Bowser's Castle");
    EXPECT_EQ(levelName(8, 40, {1, 0xC03D, 0xAAA8}), "World 8, entry 40, layout 0xAAA8");
    EXPECT_EQ(levelName(8, 41, game), "World 8, entry 41, layout 0xAE09");  // past the table

    EXPECT_EQ(lostLevelName(6, {12, 0xCBE5, 0xB2BF}), "Unused level 6 (ice)");
    EXPECT_EQ(lostLevelName(6, {4, 0xCBE5, 0xB2BF}), "Lost level 6, layout 0xB2BF");
    EXPECT_EQ(lostLevelName(5, {12, 0xCBE5, 0xB2BF}), "Lost level 5, layout 0xB2BF");

    EXPECT_THROW(levelPointersAt(image, 1, 21), GenerationError);
    EXPECT_THROW(levelPointersAt(image, 9, 0), GenerationError);
}

TEST(GameNames, NamesItemsAsPlayersDo) {
    EXPECT_EQ(itemName(3), "Super Leaf");
    EXPECT_EQ(itemName(6), "Hammer Suit");
    EXPECT_EQ(itemName(11), "Hammer");
    EXPECT_EQ(itemName(12), "Warp Whistle");
    EXPECT_EQ(itemName(0), "nothing");  // an empty chest
}

// A code the game never defines is named as unknown, with its value, in the
// way the game's own codes of that kind are written.
TEST(GameNames, NamesCodesTheGameNeverDefinesAsUnknown) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {itemName(15), "unknown item 15"},
        {itemName(255), "unknown item 255"},
        {mapObjectKindText(0x11), "unknown map object kind 0x11"},
        {mapObjectKindText(0x49), "unknown map object kind 0x49"},
        {enemyText(0xD7), "unknown object 0xD7"},
        {cardFaceName(6), "unknown card face 6"},
        {tilesetName(19), "unknown tileset 19"},
        {musicText(16), "unknown music 16"},
        // and a code it defines keeps its name
        {mapObjectKindText(0x10), "Canoe"},
        {enemyText(0x72), "Goomba"},
        {cardFaceName(8), "Wild card"},
    };
    for (const auto& [said, expected] : cases) {
        EXPECT_EQ(said, expected);
    }
}

}  // namespace
}  // namespace brimvale
