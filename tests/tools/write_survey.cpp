// Writes the survey of a synthetic image that carries map graphics (every
// option on) into a folder: survey.json, survey.html and survey.txt (the
// summary the command line prints), for the schema check, the browser check
// and the user's guide (the examples' links to https://brimvale.invalid/page/):
//
//   brimvale-write-survey FOLDER [GAMES]
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "core/image_identity.h"
#include "support/synthetic_image.h"
#include "survey/survey.h"
#include "workflow/survey_workflow.h"

namespace {
constexpr std::string_view kExamplePage = "https://brimvale.invalid/page/";
}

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
    test_support::placeMapObjectsInSight(bytes);
    const std::vector<KnownImage> known{{imageDataCrc(bytes), "synthetic image"}};
    const PreparedImage input = prepareImage(bytes, known);
    const auto counts = survey::runSurvey(input, "JYHGV", allOptionsOn(), 1, games, 0, {});
    if (!counts) return 1;
    const std::pair<std::string, std::string> files[] = {
        {"survey.json", survey::surveyJson(*counts)},
        {"survey.csv", survey::surveyCsv(*counts)},
        // The examples link to a page address of its own, as a build that names one.
        {"survey.html", survey::surveyHtml(*counts, input.asRead(),
                                           workflow::surveySeedLink(kExamplePage, "JYHGV", allOptionsOn()), known)},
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
