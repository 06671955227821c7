// Writes the survey of a synthetic image that carries map graphics (every
// option on) into a folder: survey.json, survey.html and survey.txt (the
// summary the command line prints), for the schema check, the browser check
// and the user's guide:
//
//   brimvale-write-survey FOLDER [GAMES]
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "core/image_identity.h"
#include "maps/record_marks.h"
#include "support/synthetic_image.h"
#include "survey/survey.h"

int main(int argc, char** argv) {
    using namespace brimvale;
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: brimvale-write-survey FOLDER [GAMES]\n";
        return 2;
    }
    const std::string folder = argv[1];
    const std::int64_t games = argc == 3 ? std::stoll(argv[2]) : 1000;
    std::vector<std::uint8_t> bytes = test_support::buildSyntheticImage(1);
    test_support::drawMapGraphics(bytes);
    // The map objects start on the first screen, on a diagonal, so that they show.
    for (int world = 0; world < 8; ++world) {
        for (int slot = 0; slot < 9; ++slot) {
            const auto at = static_cast<std::size_t>(9 * world + slot);
            bytes[static_cast<std::size_t>(maps::kMapObjectScreen) + at] = 0;
            bytes[static_cast<std::size_t>(maps::kMapObjectY) + at] = static_cast<std::uint8_t>(16 * (2 + slot));
            bytes[static_cast<std::size_t>(maps::kMapObjectX) + at] = static_cast<std::uint8_t>(16 * (3 + slot));
        }
    }
    const std::vector<KnownImage> known{{imageDataCrc(bytes), "synthetic image"}};
    const PreparedImage input = prepareImage(bytes, known);
    const auto counts = survey::runSurvey(input, "JYHGV", allOptionsOn(), 1, games, 0, {});
    if (!counts) return 1;
    const std::pair<std::string, std::string> files[] = {
        {"survey.json", survey::surveyJson(*counts)},
        {"survey.csv", survey::surveyCsv(*counts)},
        {"survey.html", survey::surveyHtml(*counts, input.asRead(), {}, known)},
        {"survey.txt", survey::surveySummary(*counts)},
    };
    for (const auto& [name, text] : files) {
        std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) {
            std::cerr << "could not write " << folder << "/" << name << "\n";
            return 1;
        }
    }
    return 0;
}
