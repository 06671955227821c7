/*
 * Lends out one memory region, meant to sit on a transparent huge page, as a single reusable
 * allocation. take maps the region lazily through region(), and only the caller that flips taken_
 * from false owns it until giveBack clears the flag. The destructor unmaps whatever region was
 * kept. After one failed mapping, unavailable_ stays set and every later take returns nothing
 * without trying again. Where MADV_HUGEPAGE is missing, the mapping functions are stubs that give
 * nothing, so take always fails there.
 */
#include "cli/huge_page_slot.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace brimvale {

#if defined(__linux__) && defined(MADV_HUGEPAGE)

namespace {

// A region of kSize bytes aligned to kSize, as a huge page must be: mapped
// twice as large and trimmed to the aligned part.
char* mapAlignedRegion() noexcept {
    constexpr std::size_t size = HugePageSlot::kSize;
    void* raw = ::mmap(nullptr, 2 * size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) {
        return nullptr;
    }
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    // Rounds start up to the next multiple of size. With size 0x200000 and start 0x7f0000123000,
    // aligned is 0x7f0000200000: 0xdd000 bytes are trimmed from the head and the rest of the tail
    // after aligned + size.
    const std::uintptr_t aligned = (start + size - 1) & ~(std::uintptr_t{size} - 1);
    if (aligned > start) {
        ::munmap(raw, aligned - start);
    }
    const std::uintptr_t end = start + 2 * size;
    if (end > aligned + size) {
        ::munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
    }
    auto* region = reinterpret_cast<char*>(aligned);
    ::madvise(region, size, MADV_HUGEPAGE);  // a hint: small pages serve as well
    return region;
}

void unmapRegion(char* region) noexcept { ::munmap(region, HugePageSlot::kSize); }

}  // namespace

#else

namespace {

char* mapAlignedRegion() noexcept { return nullptr; }
void unmapRegion(char*) noexcept {}

}  // namespace

#endif

HugePageSlot::~HugePageSlot() {
    if (char* region = region_.load(); region != nullptr) {
        unmapRegion(region);
    }
}

char* HugePageSlot::region() noexcept {
    char* region = region_.load(std::memory_order_acquire);
    if (region != nullptr || unavailable_.load(std::memory_order_relaxed)) {
        return region;
    }
    char* made = mapAlignedRegion();
    if (made == nullptr) {
        unavailable_.store(true, std::memory_order_relaxed);
        return nullptr;
    }
    // Another thread may have made one meanwhile: the first kept is the block.
    if (!region_.compare_exchange_strong(region, made, std::memory_order_acq_rel)) {
        unmapRegion(made);
        return region;
    }
    return made;
}

void* HugePageSlot::take(std::size_t n) noexcept {
    // This relaxed look at taken_ lets a busy slot refuse without mapping the region; the exchange
    // below is what actually claims it.
    if (n < kSmallest || n > kSize || taken_.load(std::memory_order_relaxed)) {
        return nullptr;
    }
    char* block = region();
    // exchange returns the old flag, so of two racing callers only the one that saw false gets the
    // block.
    if (block == nullptr || taken_.exchange(true, std::memory_order_acquire)) {
        return nullptr;
    }
    return block;
}

bool HugePageSlot::giveBack(void* p) noexcept {
    char* block = region_.load(std::memory_order_acquire);
    if (block == nullptr || p != block) {
        return false;
    }
    // The release store pairs with the acquire exchange in take, so the next owner sees every
    // write of the previous one completed.
    taken_.store(false, std::memory_order_release);
    return true;
}

bool servesLargeBuffersFromHugePages() { return BRIMVALE_HUGE_PAGE_BUFFERS != 0; }

}  // namespace brimvale
