// The command-line program's allocation functions: the heap's, except that
// the first large buffer (the image a run works on) comes from a block on a
// transparent huge page (cli/huge_page_slot.h). Linked into the program only.
#include <cstdlib>
#include <new>

#include "cli/huge_page_slot.h"

#if BRIMVALE_HUGE_PAGE_BUFFERS

namespace {

// Made on first use, in storage of its own, and never destroyed: memory it
// gave may still be freed while the program's static objects go.
brimvale::HugePageSlot& slot() {
    alignas(brimvale::HugePageSlot) static unsigned char storage[sizeof(brimvale::HugePageSlot)];
    static brimvale::HugePageSlot* const made = new (storage) brimvale::HugePageSlot();
    return *made;
}

}  // namespace

void* operator new(std::size_t n) {
    if (void* p = slot().take(n)) {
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
    if (!slot().giveBack(p)) {
        std::free(p);
    }
}

void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

#endif
