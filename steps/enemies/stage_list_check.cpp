#include <array>
#include <cstddef>

#include "core/stage_headers.h"
#include "steps/enemies/enemy_lists.h"
#include "steps/items/object_lists.h"
#include "steps/table_checks.h"

namespace brimvale {

namespace {

// For each entry of a table, whether its key comes up there for the first
// time; worked out when the program is built.
template <class Entry, std::size_t N, class Key>
constexpr std::array<bool, N> firstOfTheirKey(const std::array<Entry, N>& table, Key key) {
    std::array<bool, N> first{};
    for (std::size_t i = 0; i < N; ++i) {
        first[i] = true;
        for (std::size_t j = 0; j < i && first[i]; ++j) {
            first[i] = key(table[j]) != key(table[i]);
        }
    }
    return first;
}

constexpr auto kFirstEnemyLists = firstOfTheirKey(enemies::kEnemyListStarts, [](std::int64_t start) { return start; });
constexpr auto kFirstStages = firstOfTheirKey(kStageHeaders, [](const StageHeader& stage) { return stage.offset; });

}  // namespace

// Every enemy list of the list table and every object list the item blocks
// walk must reach its end mark inside the image, walked with the same
// length rules as the steps. A repeated entry walks the same bytes, so each
// list is walked once, at its first entry.
std::optional<std::string> findStageListProblem(const RomImage& image) {
    for (std::size_t i = 0; i < enemies::kEnemyListStarts.size(); ++i) {
        const std::int64_t listStart = enemies::kEnemyListStarts[i];
        if (kFirstEnemyLists[i] && !enemies::walkEnemyList(image, listStart, [](std::int64_t) {})) {
            return enemies::enemyListEndProblem(listStart);
        }
    }
    for (std::size_t i = 0; i < kStageHeaders.size(); ++i) {
        const StageHeader& stage = kStageHeaders[i];
        if (!kFirstStages[i] || items::isSkippedStage(stage.offset)) {
            continue;
        }
        if (!items::walkObjectList(image, stage, [](const items::LevelObject&) {})) {
            return items::objectListEndProblem(stage);
        }
    }
    return std::nullopt;
}

}  // namespace brimvale
