/*
 * Checks that the arena gives blocks from one region aligned to the arena's size, packs them in
 * alignment steps, refuses requests that no longer fit, reports which addresses lie inside, and
 * keeps blocks disjoint when threads take at once. Where the system gives no region, the first
 * test is skipped, but on Linux a region must be given.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include "cli/huge_page_arena.h"

namespace brimvale {
namespace {

bool aligned(const void* p, std::size_t to) { return reinterpret_cast<std::uintptr_t>(p) % to == 0; }

// Blocks come one after the other, aligned, never overlapping, until what
// is asked no longer fits; only the arena's own memory is its.
TEST(HugePageArena, GivesDisjointAlignedBlocksUntilFull) {
    HugePageArena arena;
    void* image = arena.take(393232);
#if defined(__linux__)
    ASSERT_NE(image, nullptr);
#endif
    if (image == nullptr) {
        GTEST_SKIP() << "this system gives no block";
    }
    EXPECT_TRUE(aligned(image, HugePageArena::kSize));  // the block itself, for the huge page
    std::memset(image, 0xA5, 393232);
    // A zero-size request still gets its own pointer, and the check further down shows it uses 16
    // bytes, as the 3-byte request does.
    void* empty = arena.take(0);
    void* odd = arena.take(3);
    ASSERT_NE(empty, nullptr);
    ASSERT_NE(odd, nullptr);
    EXPECT_NE(empty, odd);
    for (void* p : {empty, odd}) {
        EXPECT_TRUE(aligned(p, HugePageArena::kAlignment));
        EXPECT_GE(static_cast<char*>(p), static_cast<char*>(image) + 393232);
    }
    EXPECT_EQ(static_cast<char*>(odd) - static_cast<char*>(empty), 16);

    EXPECT_EQ(arena.take(HugePageArena::kSize), nullptr);  // no longer fits
    // 393232 + 16 + 16 = 393264 bytes are used so far, so this asks for exactly what remains of
    // kSize.
    void* rest = arena.take(HugePageArena::kSize - 393264);  // all that is left
    ASSERT_NE(rest, nullptr);
    std::memset(rest, 0x5A, HugePageArena::kSize - 393264);  // up to the block's last byte
    EXPECT_EQ(arena.take(1), nullptr);

    EXPECT_TRUE(arena.holds(image));
    EXPECT_TRUE(arena.holds(static_cast<char*>(rest) + 100));
    int elsewhere = 0;
    EXPECT_FALSE(arena.holds(&elsewhere));
    EXPECT_FALSE(arena.holds(nullptr));
    // One past the region's last byte is already outside it.
    EXPECT_FALSE(arena.holds(static_cast<char*>(image) + HugePageArena::kSize));
    EXPECT_EQ(static_cast<unsigned char*>(image)[393231], 0xA5);  // untouched by the later blocks
}

TEST(HugePageArena, ThreadsTakingAtOnceGetDisjointBlocks) {
    HugePageArena arena;
    constexpr std::size_t kThreads = 8;
    constexpr std::size_t kEach = 64;
    std::atomic<bool> start{false};
    std::vector<std::vector<std::pair<char*, std::size_t>>> taken(kThreads);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Spin until every thread exists, so their takes overlap in time.
            while (!start.load()) {
            }
            for (std::size_t i = 0; i < kEach; ++i) {
                // Sizes cycle from 16 to 112 in steps of 16, shifted per thread.
                const std::size_t size = 16 * (1 + (i + t) % 7);
                if (auto* p = static_cast<char*>(arena.take(size))) {
                    // Filling with the thread's index makes any overlap with another thread's
                    // block show up as a wrong byte in the check below.
                    std::memset(p, static_cast<int>(t), size);
                    taken[t].emplace_back(p, size);
                }
            }
        });
    }
    start = true;
    for (std::thread& thread : threads) thread.join();
    std::vector<std::pair<char*, std::size_t>> all;
    for (std::size_t t = 0; t < kThreads; ++t) {
        for (const auto& [p, size] : taken[t]) {
            EXPECT_TRUE(std::all_of(p, p + size, [t](char c) { return c == static_cast<char>(t); }));
            all.emplace_back(p, size);
        }
    }
#if defined(__linux__)
    // On Linux every take must succeed, while elsewhere the arena may give nothing.
    EXPECT_EQ(all.size(), kThreads * kEach);
#endif
    // Sorted by address, each block must end at or before the next one begins.
    std::sort(all.begin(), all.end());
    for (std::size_t i = 1; i < all.size(); ++i) {
        EXPECT_LE(all[i - 1].first + all[i - 1].second, all[i].first);
    }
}

}  // namespace
}  // namespace brimvale
