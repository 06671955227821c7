#include <gtest/gtest.h>

#include <map>

#include "core/stage_headers.h"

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

}  // namespace
}  // namespace brimvale
