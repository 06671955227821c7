#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace brimvale::patches {

// One area of the image that a generation writes with fixed bytes or a fixed
// layout: a routine, the call or jump into it, a table the routine reads, or
// a fixed text. Each lies in one bank of the game.
struct FixedPatch {
    std::string_view name;
    std::int64_t offset;
    std::int64_t size;
    int bank;
};

// Every fixed patch of every step and of the finishing writes. No two of them
// share a byte and none crosses the end of its bank (checked by a test).
std::span<const FixedPatch> fixedPatches();

}  // namespace brimvale::patches
