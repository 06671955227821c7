#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace brimvale::test_support {

// A plain applier of BPS patches, written from the format alone, that checks
// every size and checksum the patch carries.
struct BpsApplied {
    std::optional<std::vector<std::uint8_t>> target;
    std::string metadata;
    std::string error;  // why target is empty
};
BpsApplied applyBpsPatch(std::span<const std::uint8_t> source, std::span<const std::uint8_t> patch);

}  // namespace brimvale::test_support
