#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace brimvale::overworld_tests {

// The first offset where two images differ outside the bytes a step may
// write, or nothing.
inline std::optional<std::size_t> strayWrite(const std::vector<std::uint8_t>& before,
                                             const std::vector<std::uint8_t>& after,
                                             const std::function<bool(std::int64_t)>& mayWrite) {
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
        if (before[i] != after[i] && !mayWrite(static_cast<std::int64_t>(i))) {
            return i;
        }
    }
    if (before.size() != after.size()) {
        return std::min(before.size(), after.size());
    }
    return std::nullopt;
}

}  // namespace brimvale::overworld_tests
