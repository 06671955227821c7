#include "core/brimvale_generator.h"
#include "steps/overworld/pipe_network.h"

namespace brimvale {

// Re-pairs the overworld pipes of Worlds 3, 4, 6, 7 and 8, each world until
// every pipe end can be reached again; the pointers behind each pipe position
// stay with the position.
void BrimvaleGenerator::randomizeOverworldPipes(std::int64_t seed) {
    shuffleOverworldPipes(romImage, seed);
}

}  // namespace brimvale
