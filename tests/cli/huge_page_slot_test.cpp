#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "cli/huge_page_slot.h"

namespace brimvale {
namespace {

// The block serves one large buffer at a time, aligned for a huge page,
// and nothing it did not give back is ever taken for its own.
TEST(HugePageSlot, HoldsOneLargeBufferAtATime) {
    HugePageSlot slot;
    EXPECT_EQ(slot.take(HugePageSlot::kSmallest - 1), nullptr);
    EXPECT_EQ(slot.take(HugePageSlot::kSize + 1), nullptr);
    void* image = slot.take(393232);
#if defined(__linux__)
    ASSERT_NE(image, nullptr);
#endif
    if (image == nullptr) {
        GTEST_SKIP() << "this system gives no block";
    }
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(image) % HugePageSlot::kSize, 0u);
    std::memset(image, 0xA5, HugePageSlot::kSize);  // all of it is the caller's
    EXPECT_EQ(slot.take(HugePageSlot::kSmallest), nullptr);  // taken

    int other = 0;
    EXPECT_FALSE(slot.giveBack(&other));
    EXPECT_FALSE(slot.giveBack(nullptr));
    EXPECT_FALSE(slot.giveBack(static_cast<char*>(image) + 1));
    EXPECT_EQ(slot.take(HugePageSlot::kSmallest), nullptr);  // still taken

    EXPECT_TRUE(slot.giveBack(image));
    EXPECT_EQ(slot.take(HugePageSlot::kSize), image);  // the same block again
    EXPECT_TRUE(slot.giveBack(image));
}

TEST(HugePageSlot, ThreadsRacingForItGetItOnce) {
    HugePageSlot slot;
    std::atomic<int> holders{0};
    std::atomic<bool> start{false};
    std::vector<std::thread> threads;
    std::vector<void*> got(8, nullptr);
    for (std::size_t t = 0; t < got.size(); ++t) {
        threads.emplace_back([&, t] {
            while (!start.load()) {
            }
            got[t] = slot.take(HugePageSlot::kSmallest);
            if (got[t] != nullptr) ++holders;
        });
    }
    start = true;
    for (std::thread& thread : threads) thread.join();
    EXPECT_LE(holders.load(), 1);
#if defined(__linux__)
    EXPECT_EQ(holders.load(), 1);
#endif
}

}  // namespace
}  // namespace brimvale
