#pragma once

#include <cstdint>
#include <random>
#include <utility>

#include "core/generation_error.h"

namespace brimvale {

// The one kind of engine every step draws from: MT19937-64, seeded from the
// low 32 bits of a value only. Draws are reduced with a plain unsigned
// remainder; the standard library's distributions are never used, since
// their results differ between library versions.
class RandomSource {
public:
    explicit RandomSource(std::int64_t seed) { reseed(seed); }

    void reseed(std::int64_t seed) { engine_.seed(low32(static_cast<std::uint64_t>(seed))); }

    std::uint64_t draw() {
        ++draws_;
        return engine_();
    }

    // draw % n, with n taken as an unsigned 64-bit number of at least 1.
    std::uint64_t below(std::uint64_t n) {
        if (n == 0) {
            throw GenerationError("A random draw was asked for a choice among no values.", ErrorKind::internal);
        }
        return draw() % n;
    }

    void discard(int count) {
        for (int i = 0; i < count; ++i) {
            draw();
        }
    }

    // For i from a to b - 1: j = i + draw % (b - i), exchange items i and j.
    // Exactly b - a draws, the last one (a remainder by 1) included.
    template <class Container>
    void forwardShuffle(Container& items, std::size_t a, std::size_t b) {
        for (std::size_t i = a; i < b; ++i) {
            const std::size_t j = i + static_cast<std::size_t>(below(b - i));
            if (j != i) {
                using std::swap;
                swap(items[i], items[j]);
            }
        }
    }

    std::uint64_t drawCount() const { return draws_; }

    static std::uint64_t low32(std::uint64_t value) { return value & 0xFFFFFFFFULL; }

private:
    std::mt19937_64 engine_;
    std::uint64_t draws_ = 0;
};

}  // namespace brimvale
