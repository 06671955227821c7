#include "cli/huge_page_arena.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace brimvale {

namespace {

#if defined(__linux__) && defined(MADV_HUGEPAGE)

// A block of kSize bytes aligned to kSize, as a huge page must be: mapped
// twice as large and trimmed to the aligned part.
char* mapAlignedBlock() noexcept {
    constexpr std::size_t size = HugePageArena::kSize;
    void* raw = ::mmap(nullptr, 2 * size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) {
        return nullptr;
    }
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + size - 1) & ~(std::uintptr_t{size} - 1);
    if (aligned > start) {
        ::munmap(raw, aligned - start);
    }
    const std::uintptr_t end = start + 2 * size;
    if (end > aligned + size) {
        ::munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
    }
    auto* block = reinterpret_cast<char*>(aligned);
    ::madvise(block, size, MADV_HUGEPAGE);  // a hint: small pages serve as well
    return block;
}

void unmapBlock(char* block) noexcept { ::munmap(block, HugePageArena::kSize); }

#else

char* mapAlignedBlock() noexcept { return nullptr; }
void unmapBlock(char*) noexcept {}

#endif

}  // namespace

HugePageArena::~HugePageArena() {
    if (char* made = block_.load(); made != nullptr) {
        unmapBlock(made);
    }
}

char* HugePageArena::block() noexcept {
    char* made = block_.load(std::memory_order_acquire);
    if (made != nullptr || unavailable_.load(std::memory_order_relaxed)) {
        return made;
    }
    char* fresh = mapAlignedBlock();
    if (fresh == nullptr) {
        unavailable_.store(true, std::memory_order_relaxed);
        return nullptr;
    }
    // Another thread may have made one meanwhile: the first kept is the block.
    if (!block_.compare_exchange_strong(made, fresh, std::memory_order_acq_rel)) {
        unmapBlock(fresh);
        return made;
    }
    return fresh;
}

void* HugePageArena::take(std::size_t n) noexcept {
    if (n > kSize) {
        return nullptr;
    }
    const std::size_t size = n == 0 ? kAlignment : (n + kAlignment - 1) & ~(kAlignment - 1);
    std::size_t used = used_.load(std::memory_order_relaxed);
    if (size > kSize - used) {
        return nullptr;  // full, or this does not fit: without touching the block
    }
    char* base = block();
    if (base == nullptr) {
        return nullptr;
    }
    while (!used_.compare_exchange_weak(used, used + size, std::memory_order_relaxed)) {
        if (size > kSize - used) {
            return nullptr;
        }
    }
    return base + used;
}

bool HugePageArena::holds(const void* p) const noexcept {
    const char* base = block_.load(std::memory_order_acquire);
    const auto* at = static_cast<const char*>(p);
    return base != nullptr && at >= base && at < base + kSize;
}

}  // namespace brimvale
