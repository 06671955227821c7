#include "steps/items/item_blocks.h"

#include <algorithm>

#include "core/generation_error.h"
#include "steps/items/object_lists.h"

namespace brimvale::items {

namespace {

bool isProtectedBlock(std::int64_t at) {
    return std::find(kProtectedBlocks.begin(), kProtectedBlocks.end(), at) != kProtectedBlocks.end();
}

// For each block kind (group bits * 16 + id nibble, below 128), the block
// group holding it plus one, or 0 for none; the groups do not overlap.
constexpr std::array<std::uint8_t, 128> kGroupOfKind = [] {
    std::array<std::uint8_t, 128> groups{};
    for (std::size_t g = 0; g < kBlockGroups.size(); ++g) {
        for (const std::uint8_t kind : kBlockGroups[g]) {
            if (kind >= groups.size() || groups[kind] != 0) {
                throw "a block kind out of range or in two groups";  // stops the build
            }
            groups[kind] = static_cast<std::uint8_t>(g + 1);
        }
    }
    return groups;
}();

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
        const int groupPlusOne = kGroupOfKind[static_cast<std::size_t>(kind)];
        if (groupPlusOne == 0) {
            return;
        }
        const auto g = static_cast<std::size_t>(groupPlusOne - 1);
        const auto group = kBlockGroups[g];
        const std::uint8_t newKind = group[static_cast<std::size_t>(random.below(group.size()))];
        // All kinds of a group share their group bits: a block whose kind
        // stays keeps its byte.
        if (!isProtectedBlock(object.at) && newKind != kind) {
            image.setLowNibble(object.at + 2, newKind & 0x0F);
            ++changes.changed;
            ++changes.byGroup[g];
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
    decisions.stages.reserve(kStageHeaders.size());  // one allocation, not a chain of them
    for (const StageHeader& stage : kStageHeaders) {
        const StageBlockChanges changes = randomizeStageBlocks(image, random, stage);
        if (changes.changed > 0) {
            decisions.stages.push_back(changes);
        }
    }
    return decisions;
}

}  // namespace brimvale::items
