#include "core/image_check.h"

namespace brimvale {

// Not built yet: the end marks of the object lists and enemy lists.
std::optional<std::string> findStageListProblem(const RomImage&) {
    return std::nullopt;
}

}  // namespace brimvale
