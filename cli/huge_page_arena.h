#pragma once

#include <atomic>
#include <cstddef>

// The sanitizers bring their own allocator, which the command line's must
// not replace.
#if defined(__SANITIZE_ADDRESS__)
#define BRIMVALE_HUGE_PAGE_ARENA 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRIMVALE_HUGE_PAGE_ARENA 0
#endif
#endif
#if !defined(BRIMVALE_HUGE_PAGE_ARENA)
#if defined(__linux__)
#define BRIMVALE_HUGE_PAGE_ARENA 1
#else
#define BRIMVALE_HUGE_PAGE_ARENA 0
#endif
#endif

namespace brimvale {

// The memory of a short run, on one transparent huge page. A run of the
// command line is over in a few milliseconds, and fresh memory was a large
// part of them: the kernel faults it in 4 KB at a time (the 384 KB image
// alone took 96 faults, each a page zeroed and charged), and the heap's
// bookkeeping costs as much again for a run's many small blocks. The arena
// is one 2 MB block that asks the kernel for a huge page, which one fault
// fills; allocations are taken from it one after the other and never
// handed back (the block goes with the process). What does not fit (the
// later games of a batch, a survey's threads once it is full) comes from
// the heap. Where the system gives no huge page, the block is small pages,
// as any memory. Safe to use from several threads.
class HugePageArena {
public:
    static constexpr std::size_t kSize = std::size_t{2} << 20;
    static constexpr std::size_t kAlignment = 16;  // what operator new promises

    HugePageArena() = default;
    HugePageArena(const HugePageArena&) = delete;
    HugePageArena& operator=(const HugePageArena&) = delete;
    ~HugePageArena();

    // n bytes (at least one), aligned to kAlignment, or nothing when they
    // do not fit in what is left or the system gives no block.
    void* take(std::size_t n) noexcept;
    // Whether p is memory of the arena (its giving back is a no-op).
    bool holds(const void* p) const noexcept;

private:
    char* block() noexcept;

    std::atomic<char*> block_{nullptr};
    std::atomic<bool> unavailable_{false};
    std::atomic<std::size_t> used_{0};
};

}  // namespace brimvale
