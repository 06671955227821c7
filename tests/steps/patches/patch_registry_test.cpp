/*
 * Checks the patch registry: that the fixed patches neither overlap nor run past their bank, and
 * that each fixed text's recorded size equals the length its encoding produces.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/game_address.h"
#include "steps/patches/fixed_texts.h"
#include "steps/patches/patch_registry.h"
#include "steps/text/game_text.h"

namespace brimvale {
namespace {

using patches::FixedPatch;

TEST(PatchRegistry, NoTwoPatchesShareAByteAndEachStaysInItsBank) {
    std::vector<FixedPatch> sorted(patches::fixedPatches().begin(), patches::fixedPatches().end());
    ASSERT_FALSE(sorted.empty());
    // Once the patches are sorted by offset, only neighbours can overlap, so one pass over
    // adjacent pairs below is enough.
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.offset < b.offset; });
    for (const FixedPatch& patch : sorted) {
        const GameBank bank{patch.bank, 0};
        EXPECT_GT(patch.size, 0) << patch.name;
        EXPECT_TRUE(bank.holdsOffset(patch.offset, patch.size))
            << patch.name << " at 0x" << std::hex << patch.offset << " leaves bank " << std::dec << patch.bank;
    }
    for (std::size_t k = 1; k < sorted.size(); ++k) {
        const FixedPatch& before = sorted[k - 1];
        // A patch may end exactly where the next begins: offset 0x10 with size 4 ends at 0x14, and
        // a next patch at 0x14 passes.
        EXPECT_LE(before.offset + before.size, sorted[k].offset) << before.name << " runs into " << sorted[k].name;
    }
}

// The registry's sizes of the fixed texts are what their encodings fill.
TEST(PatchRegistry, FixedTextsFillTheirAreasExactly) {
    for (const auto& text : patches::kFixedTexts) {
        EXPECT_EQ(static_cast<std::int64_t>(stringToGameText(std::string(text.text), text.rowLength).size()), text.size)
            << text.text;
    }
}

}  // namespace
}  // namespace brimvale
