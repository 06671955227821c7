/*
 * Runs the shape, level-table and stage-list checks in that order and stops at the first problem,
 * so later checks see only images that passed the earlier ones.
 */
#include "generator/input_check.h"

#include <array>

#include "steps/table_checks.h"

namespace brimvale {

std::optional<std::string> findImageProblem(const RomImage& image) {
    using Check = std::optional<std::string> (*)(const RomImage&);
    constexpr std::array<Check, 3> kChecks{findImageShapeProblem, findLevelTableProblem, findStageListProblem};
    for (const Check check : kChecks) {
        if (auto problem = check(image)) {
            return problem;
        }
    }
    return std::nullopt;
}

}  // namespace brimvale
