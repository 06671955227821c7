#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "core/random_source.h"
#include "core/stage_headers.h"
#include "steps/items/item_blocks.h"
#include "steps/items/object_lists.h"
#include "steps/looks/stage_music.h"
#include "support/synthetic_image.h"

namespace brimvale {
namespace {

TEST(StageHeaders, TableHas283EntriesOver232StagesWithOneTilesetEach) {
    ASSERT_EQ(kStageHeaders.size(), 283u);
    std::map<std::int64_t, int> tilesetOf;
    for (const StageHeader& stage : kStageHeaders) {
        EXPECT_GE(stage.tileset, 1);
        EXPECT_LE(stage.tileset, 14);
        const auto [it, fresh] = tilesetOf.emplace(stage.offset, stage.tileset);
        EXPECT_EQ(it->second, stage.tileset) << "stage at " << std::hex << stage.offset;
    }
    EXPECT_EQ(tilesetOf.size(), 232u);
}

// The big [?] block rooms laid out as the game lays them: a 9-byte header,
// then an underground background fill (40 00 0E), then blocks of every group
// and the end mark.
constexpr std::array<std::uint8_t, 3> kBackgroundFill{0x40, 0x00, 0x0E};
constexpr std::array<std::uint8_t, 13> kBlocksAfterTheFill{0x20, 0x10, 0x06,  // group 1
                                                           0x40, 0x11, 0x04,  // group 3
                                                           0x40, 0x12, 0x01,  // group 2
                                                           0x20, 0x13, 0x00,  // group 0
                                                           0xFF};

std::vector<std::uint8_t> imageWithBigBlockRooms() {
    auto image = test_support::buildSyntheticImage(3);
    for (const std::int64_t room : {kBigBlockRoomWorld4, kBigBlockRoomWorld7}) {
        auto at = image.begin() + static_cast<std::ptrdiff_t>(room + items::kStageHeaderSize);
        at = std::copy(kBackgroundFill.begin(), kBackgroundFill.end(), at);
        std::copy(kBlocksAfterTheFill.begin(), kBlocksAfterTheFill.end(), at);
    }
    return image;
}

bool fillIntact(const RomImage& rom, std::int64_t room) {
    const std::int64_t first = room + items::kStageHeaderSize;
    return rom.byte(first) == 0x40 && rom.byte(first + 1) == 0x00 && rom.byte(first + 2) == 0x0E;
}

TEST(BigBlockRooms, MusicGoesIntoTheHeaderAndLeavesTheFirstObjectAlone) {
    const auto input = imageWithBigBlockRooms();
    for (const std::int64_t seed : {std::int64_t{1}, std::int64_t{42}, std::int64_t{-7}}) {
        RomImage rom(input);
        looks::writeStageMusic(rom, seed);
        for (const std::int64_t room : {kBigBlockRoomWorld4, kBigBlockRoomWorld7}) {
            SCOPED_TRACE(room);
            EXPECT_TRUE(fillIntact(rom, room));
            const std::int64_t music = room + looks::kMusicByteInHeader;
            EXPECT_EQ(rom.byte(music) & 0xF0, input[static_cast<std::size_t>(music)] & 0xF0);
            for (std::int64_t at = room; at < room + items::kStageHeaderSize + 16; ++at) {
                if (at != music) {
                    EXPECT_EQ(rom.byte(at), input[static_cast<std::size_t>(at)]) << std::hex << at;
                }
            }
        }
    }
}

// The walk now meets the background fill first: it is no block, so it costs
// no draw and is never written, and the blocks after it come out as they did
// when the walk started three bytes later.
TEST(BigBlockRooms, ItemBlocksTakeTheSameDrawsAsFromTheOldOffsets) {
    const auto input = imageWithBigBlockRooms();
    for (const std::int64_t room : {kBigBlockRoomWorld4, kBigBlockRoomWorld7}) {
        for (const std::int64_t seed : {std::int64_t{5}, std::int64_t{99}}) {
            RomImage mended(input);
            RomImage old(input);
            RandomSource mendedDraws(seed);
            RandomSource oldDraws(seed);
            items::randomizeStageBlocks(mended, mendedDraws, StageHeader{room, 14});
            items::randomizeStageBlocks(old, oldDraws, StageHeader{room + 3, 14});
            EXPECT_EQ(mendedDraws.drawCount(), 4u);
            EXPECT_EQ(mendedDraws.drawCount(), oldDraws.drawCount());
            EXPECT_EQ(mended.data(), old.data());
            EXPECT_TRUE(fillIntact(mended, room));
        }
    }
}

}  // namespace
}  // namespace brimvale
