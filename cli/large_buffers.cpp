// The command-line program's allocation functions: memory from the run's
// arena on a transparent huge page while it lasts (cli/huge_page_arena.h),
// then the heap's. Linked into the program only.
#include <cstdlib>
#include <new>

#include "cli/huge_page_arena.h"

#if BRIMVALE_HUGE_PAGE_ARENA

namespace {

// Made on first use, in storage of its own, and never destroyed: memory it
// gave may still be freed while the program's static objects go.
brimvale::HugePageArena& arena() {
    alignas(brimvale::HugePageArena) static unsigned char storage[sizeof(brimvale::HugePageArena)];
    static brimvale::HugePageArena* const made = new (storage) brimvale::HugePageArena();
    return *made;
}

}  // namespace

void* operator new(std::size_t n) {
    if (void* p = arena().take(n)) {
        return p;
    }
    for (;;) {
        if (void* p = std::malloc(n == 0 ? 1 : n)) {
            return p;
        }
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) {
            throw std::bad_alloc();
        }
        handler();
    }
}

void operator delete(void* p) noexcept {
    if (!arena().holds(p)) {
        std::free(p);
    }
}

void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

#endif
