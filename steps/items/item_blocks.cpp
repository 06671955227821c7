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

StageBlockChanges randomizeStageBlocks(RomImage& image, RandomSource& random, const StageHeader& stage) {
    StageBlockChanges changes{stage.offset, 0, {}};
    if (isSkippedStage(stage.offset)) {
        return changes;
    }
    const auto end = walkObjectList(image, stage, [&](const LevelObject& object) {
        // Four-byte objects and objects of a type other than 0 are no blocks.
        if (object.length == 4 || object.typeNibble() != 0) {
            return;
        }
        const int kind = object.kind();
        for (std::size_t g = 0; g < kBlockGroups.size(); ++g) {
            const auto group = kBlockGroups[g];
            if (!inGroup(group, kind)) {
                continue;
            }
            const std::uint8_t newKind = group[static_cast<std::size_t>(random.below(group.size()))];
            // All kinds of a group share their group bits: a block whose
            // kind stays keeps its byte.
            if (!isProtectedBlock(object.at) && newKind != kind) {
                image.setLowNibble(object.at + 2, newKind & 0x0F);
                ++changes.changed;
                ++changes.byGroup[g];
            }
            return;  // the groups do not overlap
        }
    });
    if (!end) {
        throw GenerationError("While randomizing the item blocks: " + objectListEndProblem(stage));
    }
    return changes;
}

ItemBlockDecisions randomizeItemBlocks(RomImage& image, std::int64_t seed) {
    RandomSource random(seed);
    random.discard(2);
    ItemBlockDecisions decisions;
    for (const StageHeader& stage : kStageHeaders) {
        const StageBlockChanges changes = randomizeStageBlocks(image, random, stage);
        if (changes.changed > 0) {
            decisions.stages.push_back(changes);
        }
    }
    return decisions;
}

}  // namespace brimvale::items
