#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "core/generation_error.h"
#include "generator/brimvale_generator.h"
#include "steps/items/item_blocks.h"
#include "steps/items/object_lists.h"
#include "support/synthetic_image.h"

namespace brimvale {
namespace {

using namespace items;

TEST(ItemBlockTables, KeysAndGroupsHaveTheirShape) {
    EXPECT_TRUE(std::is_sorted(kFourByteObjectKeys.begin(), kFourByteObjectKeys.end()));
    EXPECT_EQ(std::set<int>(kFourByteObjectKeys.begin(), kFourByteObjectKeys.end()).size(), 62u);
    for (const int key : kFourByteObjectKeys) {
        EXPECT_NE(key >> 8, 5);
        EXPECT_NE(key >> 8, 7);
        EXPECT_NE(key & 0x0F, 0) << "a type-0 object must stay three bytes long";
    }
    const std::array<std::size_t, 4> sizes{3, 4, 3, 3};
    const std::array<int, 4> groupBits{1, 1, 2, 2};
    for (std::size_t g = 0; g < 4; ++g) {
        ASSERT_EQ(kBlockGroups[g].size(), sizes[g]);
        for (const int kind : kBlockGroups[g]) {
            EXPECT_EQ(kind >> 4, groupBits[g]);
        }
    }
}

// Every key an object can have, and the keys just past both ends (which
// must not alias a listed key), get the length the key list gives them.
TEST(ItemBlockTables, FourByteLookupAnswersAsTheKeyList) {
    for (int key = -1; key <= kObjectKeyCount + 256; ++key) {
        const bool listed = std::binary_search(kFourByteObjectKeys.begin(), kFourByteObjectKeys.end(), key);
        ASSERT_EQ(isFourByteKey(key), listed) << "key " << key;
    }
}

// A tileset-14 stage: a four-byte object (key 0xE26), a typed three-byte
// object, a block of group 1, a type-0 object of no group, a block of group 3.
constexpr StageHeader kCraftedStage{0x30000, 14};
const std::vector<std::uint8_t> kCraftedObjects{0x40, 0x11, 0x6F, 0x22,  // key 0xE26: four bytes
                                                0x00, 0x33, 0x15,        // type 1
                                                0x20, 0x44, 0x06,        // kind 0x16, group 1
                                                0x20, 0x55, 0x03,        // kind 0x13, no group
                                                0x40, 0x66, 0x04,        // kind 0x24, group 3
                                                0xFF};

RomImage craftedImage() {
    std::vector<std::uint8_t> bytes(0x31000, 0xFF);
    std::copy(kCraftedObjects.begin(), kCraftedObjects.end(), bytes.begin() + kCraftedStage.offset + kStageHeaderSize);
    return RomImage(std::move(bytes));
}

TEST(ItemBlocks, OneDrawPerBlockWithinItsGroupAndListOrder) {
    for (std::int64_t seed = 1; seed <= 20; ++seed) {
        RomImage image = craftedImage();
        const RomImage before = image;
        RandomSource random(seed);
        RandomSource twin(seed);
        randomizeStageBlocks(image, random, kCraftedStage);
        ASSERT_EQ(random.drawCount(), 2u);

        const std::uint8_t first = kBlockGroup1[twin.below(4)];
        const std::uint8_t second = kBlockGroup3[twin.below(3)];
        const std::int64_t a = kCraftedStage.offset + kStageHeaderSize;
        EXPECT_EQ(image.byte(a + 9), first & 0x0F);
        EXPECT_EQ(image.byte(a + 15), second & 0x0F);
        for (std::int64_t at = a; at <= a + 16; ++at) {
            if (at != a + 9 && at != a + 15) {
                EXPECT_EQ(image.byte(at), before.byte(at)) << at - a;
            }
        }
    }
}

// The same bytes under tileset 5, which has no four-byte objects, are walked
// as other objects and meet no block: the table's tileset decides the lengths.
TEST(ItemBlocks, TilesetOfTheTableDecidesTheLengths) {
    RomImage image = craftedImage();
    RandomSource random(3);
    randomizeStageBlocks(image, random, StageHeader{kCraftedStage.offset, 5});
    EXPECT_EQ(random.drawCount(), 0u);
}

TEST(ItemBlocks, SkippedStagesCostNothingEvenWithoutEndMark) {
    std::vector<std::uint8_t> bytes(0x2C000, 0x00);
    RomImage image(bytes);
    for (const std::int64_t skipped : kSkippedStages) {
        RandomSource random(1);
        EXPECT_NO_THROW(randomizeStageBlocks(image, random, StageHeader{skipped, 4}));
        EXPECT_EQ(random.drawCount(), 0u);
    }
    EXPECT_EQ(image.data(), bytes);
}

// Which objects of the synthetic stages are blocks, walked on the image as
// laid out.
std::map<std::int64_t, int> blocksOf(const RomImage& image) {
    std::map<std::int64_t, int> groupOfBlock;
    for (const StageHeader& stage : kStageHeaders) {
        if (isSkippedStage(stage.offset)) {
            continue;
        }
        walkObjectList(image, stage, [&](const LevelObject& object) {
            for (int g = 0; g < 4; ++g) {
                const auto group = kBlockGroups[static_cast<std::size_t>(g)];
                if (object.length == 3 && object.typeNibble() == 0 &&
                    std::find(group.begin(), group.end(), object.kind()) != group.end()) {
                    groupOfBlock[object.at] = g;
                }
            }
        });
    }
    return groupOfBlock;
}

TEST(ItemBlocks, WholeStepKeepsBlocksInTheirGroupAndSparesProtectedOnes) {
    for (std::uint32_t fixture = 1; fixture <= 5; ++fixture) {
        BrimvaleGenerator generator;
        generator.setImage(test_support::buildSyntheticImage(fixture));
        const RomImage before = generator.rom();
        const auto blocks = blocksOf(before);
        for (const std::int64_t guarded : kProtectedBlocks) {
            ASSERT_EQ(blocks.count(guarded), 1u) << "fixture " << fixture;
        }
        items::randomizeItemBlocks(generator.rom(), 100 + fixture);
        const RomImage& after = generator.rom();

        int changed = 0;
        for (std::int64_t at = 0; at < before.size(); ++at) {
            if (after.byte(at) == before.byte(at)) {
                continue;
            }
            ++changed;
            const auto block = blocks.find(at - 2);
            ASSERT_NE(block, blocks.end()) << "fixture " << fixture << " byte " << std::hex << at;
            EXPECT_EQ(after.highNibble(at), before.highNibble(at));
            const int kind = (after.byte(at - 2) >> 5) * 16 + after.lowNibble(at);
            const auto group = kBlockGroups[static_cast<std::size_t>(block->second)];
            EXPECT_NE(std::find(group.begin(), group.end(), kind), group.end());
            EXPECT_EQ(std::count(kProtectedBlocks.begin(), kProtectedBlocks.end(), at - 2), 0);
        }
        EXPECT_GT(changed, 0);
        EXPECT_EQ(blocksOf(after), blocks);
    }
}

// A repeated stage is walked again with draws of its own; its blocks end
// with the kinds of the last walk.
TEST(ItemBlocks, RepeatedStageIsWalkedAgain) {
    RomImage image = craftedImage();
    RandomSource random(9);
    RandomSource twin(9);
    randomizeStageBlocks(image, random, kCraftedStage);
    randomizeStageBlocks(image, random, kCraftedStage);
    EXPECT_EQ(random.drawCount(), 4u);
    twin.discard(2);
    const std::int64_t a = kCraftedStage.offset + kStageHeaderSize;
    EXPECT_EQ(image.byte(a + 9), kBlockGroup1[twin.below(4)] & 0x0F);
    EXPECT_EQ(image.byte(a + 15), kBlockGroup3[twin.below(3)] & 0x0F);
}

}  // namespace
}  // namespace brimvale
