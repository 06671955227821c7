// Writes the JSON spoilers of real generations of the synthetic images into
// a folder, for the check against the spoiler's JSON Schema
// (tests/tools/check_spoiler_schema.py): every option set the checks need,
// warpless on and off, worlds with and without a way through, and an empty
// record.
#include <fstream>
#include <iostream>
#include <string>

#include "generator/brimvale_generator.h"
#include "spoiler/spoiler_log.h"
#include "support/synthetic_image.h"
#include "support/in_memory.h"

int main(int argc, char** argv) {
    using namespace brimvale;
    if (argc != 2) {
        std::cerr << "usage: brimvale-write-spoiler-json FOLDER\n";
        return 2;
    }
    const std::string folder = argv[1];
    GameOptions noWarpless = allOptionsOn(10);
    noWarpless.warpless = false;
    GameOptions itemsOnly;
    itemsOnly.shuffleHammerItems = itemsOnly.shuffleCastleItems = itemsOnly.warpless = true;
    const GameOptions sets[] = {allOptionsOn(10), noWarpless, optionsWith(kPresets[0].switches), itemsOnly,
                                GameOptions{}};
    int written = 0;
    const auto write = [&](const std::string& json) {
        std::ofstream out(folder + "/spoiler-" + std::to_string(++written) + ".json", std::ios::binary);
        out << json;
        return static_cast<bool>(out);
    };
    // Fixtures 1 to 3, then fixture 1 with worlds that can be walked (routes found).
    for (std::uint32_t fixture = 1; fixture <= 4; ++fixture) {
        const auto image = fixture <= 3 ? test_support::buildSyntheticImage(fixture)
                                        : test_support::buildWalkableSyntheticImage(1);
        for (const GameOptions& options : sets) {
            for (const std::int64_t seed : {std::int64_t{42}, std::int64_t{424242}, std::int64_t{9000000000000000000}}) {
                GenerationRecord record;
                BrimvaleGenerator generator;
                generator.setRecord(&record);
                if (!test_support::randomize(generator, image, seed, "JYHGV", options)) {
                    std::cerr << generator.lastError() << "\n";
                    return 1;
                }
                if (!write(spoilerJson(record))) {
                    return 1;
                }
            }
        }
    }
    return write(spoilerJson(GenerationRecord{})) ? 0 : 1;
}
