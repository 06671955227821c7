#include <set>

#include "core/stage_headers.h"
#include "steps/enemies/enemy_lists.h"
#include "steps/items/object_lists.h"
#include "steps/table_checks.h"

namespace brimvale {

// Every enemy list of the list table and every object list the item blocks
// walk must reach its end mark inside the image, walked with the same
// length rules as the steps. A repeated entry walks the same bytes, so each
// list is walked once.
std::optional<std::string> findStageListProblem(const RomImage& image) {
    std::set<std::int64_t> walked;
    for (const std::int64_t listStart : enemies::kEnemyListStarts) {
        if (!walked.insert(listStart).second) {
            continue;
        }
        if (!enemies::walkEnemyList(image, listStart, [](std::int64_t) {})) {
            return enemies::enemyListEndProblem(listStart);
        }
    }
    walked.clear();
    for (const StageHeader& stage : kStageHeaders) {
        if (items::isSkippedStage(stage.offset) || !walked.insert(stage.offset).second) {
            continue;
        }
        if (!items::walkObjectList(image, stage, [](const items::LevelObject&) {})) {
            return items::objectListEndProblem(stage);
        }
    }
    return std::nullopt;
}

}  // namespace brimvale
