#include "steps/items/item_blocks.h"

#include <algorithm>

#include "core/generation_error.h"
#include "steps/items/object_lists.h"

namespace brimvale::items {

namespace {

bool isProtectedBlock(std::int64_t at) {
    return std::find(kProtectedBlocks.begin(), kProtectedBlocks.end(), at) != kProtectedBlocks.end();
}

bool inGroup(std::span<const std::uint8_t> group, int kind) {
    return std::find(group.begin(), group.end(), kind) != group.end();
}

}  // namespace

void randomizeStageBlocks(RomImage& image, RandomSource& random, const StageHeader& stage) {
    if (isSkippedStage(stage.offset)) {
        return;
    }
    const auto end = walkObjectList(image, stage, [&](const LevelObject& object) {
        // Four-byte objects and objects of a type other than 0 are no blocks.
        if (object.length == 4 || object.typeNibble() != 0) {
            return;
        }
        const int kind = object.kind();
        for (const auto group : kBlockGroups) {
            if (!inGroup(group, kind)) {
                continue;
            }
            const std::uint8_t newKind = group[static_cast<std::size_t>(random.below(group.size()))];
            if (!isProtectedBlock(object.at)) {
                image.setLowNibble(object.at + 2, newKind & 0x0F);
            }
            return;  // the groups do not overlap
        }
    });
    if (!end) {
        throw GenerationError("While randomizing the item blocks: " + objectListEndProblem(stage));
    }
}

void randomizeItemBlocks(RomImage& image, std::int64_t seed) {
    RandomSource random(seed);
    random.discard(2);
    for (const StageHeader& stage : kStageHeaders) {
        randomizeStageBlocks(image, random, stage);
    }
}

}  // namespace brimvale::items
