#include "core/image_check.h"

namespace brimvale {

// Not built yet: the slot counts of the level sets and the spot tiles.
std::optional<std::string> findLevelTableProblem(const RomImage&) {
    return std::nullopt;
}

}  // namespace brimvale
