#pragma once

#include <atomic>
#include <cstddef>

// The sanitizers bring their own allocator, which the command line's must
// not replace.
#if defined(__SANITIZE_ADDRESS__)
#define BRIMVALE_HUGE_PAGE_BUFFERS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRIMVALE_HUGE_PAGE_BUFFERS 0
#endif
#endif
#if !defined(BRIMVALE_HUGE_PAGE_BUFFERS)
#if defined(__linux__)
#define BRIMVALE_HUGE_PAGE_BUFFERS 1
#else
#define BRIMVALE_HUGE_PAGE_BUFFERS 0
#endif
#endif

namespace brimvale {

// One block of memory on a transparent huge page, for the image a run
// works on. A run's image buffer is 384 KB of fresh memory: the kernel
// faults it in 4 KB page by page (96 faults, each a fresh page zeroed and
// charged), which was about a tenth of the whole run. Asked for a huge page,
// it fills the 2 MB at once. Where the system has no huge page to give, the
// block is made of small pages, as any memory is.
//
// The block holds one allocation at a time: the first of kSmallest to kSize
// bytes while it is free. Everything else is the heap's. Safe to use from
// several threads.
class HugePageSlot {
public:
    static constexpr std::size_t kSize = std::size_t{2} << 20;
    static constexpr std::size_t kSmallest = std::size_t{256} << 10;

    HugePageSlot() = default;
    HugePageSlot(const HugePageSlot&) = delete;
    HugePageSlot& operator=(const HugePageSlot&) = delete;
    ~HugePageSlot();

    // Memory for n bytes from the block, or nothing when n is outside
    // kSmallest to kSize, the block is taken, or the system gives no block.
    void* take(std::size_t n) noexcept;
    // Gives back memory take gave; false (and nothing done) for any other
    // pointer.
    bool giveBack(void* p) noexcept;

private:
    char* region() noexcept;

    std::atomic<char*> region_{nullptr};
    std::atomic<bool> taken_{false};
    std::atomic<bool> unavailable_{false};
};

// Whether the command-line program serves its large buffers from a
// HugePageSlot (cli/large_buffers.cpp): on Linux, without the sanitizers.
bool servesLargeBuffersFromHugePages();

}  // namespace brimvale
