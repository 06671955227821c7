// A whole generation in memory on a game-shaped image that the fuzzer patches,
// with fuzzed switches, colour, seed and flags text (see fuzz_inputs.h for the
// layout of an input). The generation may refuse an image with a reason; it
// must never crash, hang or touch memory outside the image, the same input
// must give the same bytes twice in one process, and the played game folded
// from the decisions must be the one the output's bytes hold.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz_check.h"
#include "generator/brimvale_generator.h"
#include "steps/game_in_bytes.h"
#include "support/fuzz_inputs.h"
#include "support/in_memory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brimvale;
    static const auto images = test_support::buildFuzzImages();
    const auto c = test_support::decodeGenerationInput(std::span(data, size), images);

    BrimvaleGenerator first;
    GenerationRecord record;
    first.setRecord(&record);
    const auto output = test_support::randomize(first, c.image, c.seed, c.flags, c.options);
    first.setRecord(nullptr);
    if (!output) {
        FUZZ_CHECK(!first.lastError().empty());
    } else {
        FUZZ_CHECK(first.lastError().empty());
        FUZZ_CHECK(output->size() == c.image.size());
        FUZZ_CHECK(compareWithBytes(playedGame(record), readGameInBytes(RomImage(*output))).disagreements.empty());
    }
    FUZZ_CHECK(first.rom().size() == 0);  // nothing of the image is kept after the call

    // A second generation, in a fresh generator and in the used one, behaves
    // like the first.
    BrimvaleGenerator second;
    FUZZ_CHECK(test_support::randomize(second, c.image, c.seed, c.flags, c.options) == output);
    FUZZ_CHECK(test_support::randomize(first, c.image, c.seed, c.flags, c.options) == output);
    return 0;
}
