// Writes the HTML spoiler of a real generation of a synthetic image that
// carries map graphics (every switch that moves something on the maps on),
// for the browser check and the user's guide's picture:
//
//   brimvale-write-map-spoiler OUTPUT.html
//
// World 4's colour set is spoiled, so that the file also shows a plain grid
// with its reason, and the map objects are placed where they show.
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "generator/brimvale_generator.h"
#include "core/image_identity.h"
#include "maps/record_marks.h"
#include "support/synthetic_image.h"
#include "support/in_memory.h"

int main(int argc, char** argv) {
    using namespace brimvale;
    if (argc != 2) {
        std::cerr << "usage: brimvale-write-map-spoiler OUTPUT.html\n";
        return 2;
    }
    std::vector<std::uint8_t> bytes = test_support::buildSyntheticImage(1);
    test_support::drawMapGraphics(bytes);
    bytes[0x1842D + 3] = 0x20;  // World 4: a colour set that is no map set
    // The map objects start on the first screen, on a diagonal, so that they show.
    for (int world = 0; world < 8; ++world) {
        for (int slot = 0; slot < 9; ++slot) {
            const auto at = static_cast<std::size_t>(9 * world + slot);
            bytes[static_cast<std::size_t>(maps::kMapObjectScreen) + at] = 0;
            bytes[static_cast<std::size_t>(maps::kMapObjectY) + at] = static_cast<std::uint8_t>(16 * (2 + slot));
            bytes[static_cast<std::size_t>(maps::kMapObjectX) + at] = static_cast<std::uint8_t>(16 * (3 + slot));
        }
    }
    GameOptions options;
    options.shuffleStages = options.shuffleForts = options.shuffleCastles = options.lostLevels = true;
    options.randomHammerBros = options.shuffleHammerItems = options.shuffleCastleItems = true;
    options.randomKoopaKidHP = options.koopaQuake = options.pipeSwap = options.nGamePrizes = true;
    BrimvaleGenerator generator;
    generator.setKnownImages({{imageDataCrc(bytes), "synthetic image"}});
    GenerationRecord record;
    generator.setRecord(&record);
    const auto output = test_support::randomize(generator, bytes, 42, "JYHGV", options);
    if (!output) {
        std::cerr << "the synthetic image did not generate: " << generator.lastError() << "\n";
        return 1;
    }
    const std::string html = maps::spoilerHtmlFor(record, RomImage(*output), generator.inputIdentity());
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << html;
    out.close();
    if (!out) {
        std::cerr << "could not write " << argv[1] << "\n";
        return 1;
    }
    std::cout << argv[1] << "\n";
    return 0;
}
