#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "core/generation_error.h"

namespace brimvale {

// MT19937-64 as the C++ standard defines it (std::mt19937_64, and every
// other library's), with its first block of state made only as far as the
// draws reach. A generation seeds dozens of engines and most take a handful
// of draws, so seeding all 312 words and twisting them all at once, as the
// library engine does, cost more than the draws themselves. Word j of the
// first block reads the seeded words j, j + 1 and j + 156 (the first 156) or
// the twisted word j - 156 (the rest), so the words are seeded and twisted
// in order just ahead of the draw that needs them; from the second block on
// the state is whole and is twisted at once. The results are the library
// engine's, draw for draw.
class Mt19937x64 {
public:
    static constexpr std::size_t kWords = 312;

    explicit Mt19937x64(std::uint64_t value = 5489) { seed(value); }

    void seed(std::uint64_t value) {
        words_[0] = value;
        seeded_ = 1;
        ready_ = 0;
        next_ = 0;
    }

    std::uint64_t operator()() {
        if (next_ == ready_) {
            makeWord();
        }
        std::uint64_t y = words_[next_++];
        y ^= (y >> 29) & 0x5555555555555555ULL;
        y ^= (y << 17) & 0x71D67FFFEDA60000ULL;
        y ^= (y << 37) & 0xFFF7EEE000000000ULL;
        y ^= y >> 43;
        return y;
    }

private:
    static constexpr std::size_t kShift = 156;
    static constexpr std::uint64_t kLowerMask = (std::uint64_t{1} << 31) - 1;

    static std::uint64_t twisted(std::uint64_t word, std::uint64_t next, std::uint64_t far) {
        const std::uint64_t y = (word & ~kLowerMask) | (next & kLowerMask);
        return far ^ (y >> 1) ^ ((y & 1U) != 0 ? 0xB5026F5AA96619E9ULL : 0);
    }

    void seedUpTo(std::size_t count) {
        for (; seeded_ < count; ++seeded_) {
            const std::uint64_t previous = words_[seeded_ - 1];
            words_[seeded_] = 6364136223846793005ULL * (previous ^ (previous >> 62)) + seeded_;
        }
    }

    // Makes the word the next draw reads.
    void makeWord() {
        if (next_ == kWords) {
            // A block used up: the state is whole, and the next block is
            // twisted from it at once.
            std::size_t j = 0;
            for (; j < kWords - kShift; ++j) {
                words_[j] = twisted(words_[j], words_[j + 1], words_[j + kShift]);
            }
            for (; j < kWords - 1; ++j) {
                words_[j] = twisted(words_[j], words_[j + 1], words_[j - (kWords - kShift)]);
            }
            words_[j] = twisted(words_[j], words_[0], words_[j - (kWords - kShift)]);
            next_ = 0;
            ready_ = kWords;
            return;
        }
        // The first block, one word ahead of the draws: from the words
        // seeded so far, seeding further only as far as this word reads.
        const std::size_t j = next_;
        if (j < kWords - kShift) {
            seedUpTo(j + kShift + 1);
            words_[j] = twisted(words_[j], words_[j + 1], words_[j + kShift]);
        } else {
            seedUpTo(std::min(j + 2, kWords));
            words_[j] = twisted(words_[j], words_[(j + 1) % kWords], words_[j - (kWords - kShift)]);
        }
        ready_ = j + 1;
    }

    std::array<std::uint64_t, kWords> words_{};
    std::size_t seeded_ = 0;  // words of the seeded state made (first block only)
    std::size_t ready_ = 0;   // words of the current block twisted
    std::size_t next_ = 0;    // the word the next draw reads
};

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
    Mt19937x64 engine_;
    std::uint64_t draws_ = 0;
};

}  // namespace brimvale
