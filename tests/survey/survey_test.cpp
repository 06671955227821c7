#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/command_line.h"
#include "core/crc32.h"
#include "core/map_spot.h"
#include "generator/brimvale_generator.h"
#include "generator/generation_record.h"
#include "support/synthetic_image.h"
#include "support/temp_folder.h"
#include "survey/survey.h"
#include "workflow/survey_workflow.h"

namespace brimvale {
namespace {

using survey::SurveyCounts;

PreparedImage synthetic(std::uint32_t fixture = 1) {
    return prepareImage(test_support::buildSyntheticImage(fixture));
}

const GameOptions kEverything = allOptionsOn(10);

// The survey of 50 seeds is the sum of the 50 games' played games, each
// counted here from its own generation, independently of the survey's adding.
TEST(Survey, FiftySeedsAreTheSumOfTheirSpoilers) {
    const PreparedImage input = synthetic();
    const auto counts = survey::runSurvey(input, "JYHGV", kEverything, 1000, 50, 2, {});
    ASSERT_TRUE(counts);
    EXPECT_EQ(counts->games, 50);

    std::map<std::pair<int, int>, std::int64_t> chestItems;  // (place, item) -> games
    std::map<std::pair<int, int>, std::int64_t> movedSpots;  // (world, entry) -> games
    std::map<std::pair<int, int>, std::int64_t> stomps;      // (kid, stomps) -> games
    std::int64_t earthquakes = 0;
    std::map<std::pair<std::int64_t, int>, std::int64_t> music;
    for (std::int64_t seed = 1000; seed < 1050; ++seed) {
        GenerationRecord record;
        BrimvaleGenerator generator;
        generator.setRecord(&record);
        std::vector<std::uint8_t> output;
        ASSERT_TRUE(generator.randomizeImageInto(input, output, seed, "JYHGV", kEverything)) << generator.lastError();
        const PlayedGame game = playedGame(record);
        for (int w = 0; w < 8; ++w) {
            for (int s = 0; s < 9; ++s) ++chestItems[{w * 9 + s, game.mapObjects[w][s].chest.item}];
        }
        for (int g = 0; g < 7; ++g) ++chestItems[{100 + g, game.princessGifts[g].item}];
        for (const LevelMove& move : levelMoves(record)) ++movedSpots[{move.spot.world, move.spot.entry}];
        for (int k = 0; k < 7; ++k) {
            ++stomps[{k, game.koopaKids[k].stomps}];
            earthquakes += game.koopaKids[k].earthquake ? 1 : 0;
        }
        for (const StageMusicAt& stage : game.music) ++music[{stage.header, stage.music & 0x0F}];
    }
    for (const auto& [key, games] : chestItems) {
        const auto [place, item] = key;
        const std::int64_t surveyed = place < 100 ? counts->objectItems[place / 9][place % 9][item]
                                                  : counts->giftItems[place - 100][item];
        EXPECT_EQ(surveyed, games) << "place " << place << ", item " << item;
    }
    std::int64_t moved = 0;
    for (int w = 0; w < 8; ++w) {
        for (std::size_t e = 0; e < counts->levels[w].size(); ++e) {
            const auto found = movedSpots.find({w + 1, static_cast<int>(e)});
            EXPECT_EQ(counts->levels[w][e].moved, found == movedSpots.end() ? 0 : found->second);
            moved += counts->levels[w][e].moved;
        }
    }
    EXPECT_GT(moved, 0);
    for (const auto& [key, games] : stomps) EXPECT_EQ(counts->koopaKidStomps[key.first].at(key.second), games);
    std::int64_t surveyedQuakes = 0;
    for (const std::int64_t games : counts->earthquakes) surveyedQuakes += games;
    EXPECT_EQ(surveyedQuakes, earthquakes);
    for (const auto& [key, games] : music) EXPECT_EQ(counts->music.at(key.first)[key.second], games);
}

// Any number of threads, and the page's chunk-by-chunk run, give the same bytes.
TEST(Survey, SameBytesWhateverTheThreadsOrChunks) {
    const PreparedImage input = synthetic(2);
    const auto one = survey::runSurvey(input, "CX0UN", kEverything, 7, 150, 1, {});
    ASSERT_TRUE(one);
    const std::string json = survey::surveyJson(*one);
    for (const int threads : {2, 3}) {
        const auto other = survey::runSurvey(input, "CX0UN", kEverything, 7, 150, threads, {});
        ASSERT_TRUE(other);
        EXPECT_EQ(survey::surveyJson(*other), json) << threads << " threads";
    }
    survey::SurveyRun run(input, "CX0UN", kEverything, 7, 150);
    while (!run.finished()) run.advance(37);
    EXPECT_EQ(run.done(), 150);
    EXPECT_EQ(survey::surveyJson(run.counts()), json);
    EXPECT_EQ(survey::surveySummary(run.counts()), survey::surveySummary(*one));
    const auto parsed = nlohmann::json::parse(json);
    EXPECT_EQ(parsed["games"], 150);
    EXPECT_EQ(parsed["lastSeed"], 156);
}

TEST(Survey, CancelledOrRefusedGivesNothing) {
    const PreparedImage input = synthetic();
    std::int64_t calls = 0;
    const auto cancelled = survey::runSurvey(input, "JYHGV", kEverything, 1, 100000, 2, [&](std::int64_t, std::int64_t) {
        ++calls;
        return false;
    });
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(calls, 1);
    std::vector<std::uint8_t> bad = test_support::buildSyntheticImage(1);
    bad.resize(bad.size() / 2);
    EXPECT_THROW(survey::runSurvey(prepareImage(bad), "JYHGV", kEverything, 1, 10, 2, {}), GenerationError);
}

// The report: the summary, the item list, one shaded group per item and per
// world, the charts, and no request outside the file.
TEST(Survey, ReportHoldsEveryChoiceAndItsPicture) {
    const PreparedImage input = synthetic();
    const auto counts = survey::runSurvey(input, "JYHGV", kEverything, 1, 40, 0, {});
    ASSERT_TRUE(counts);
    const std::string html = survey::surveyHtml(*counts, input.asRead());
    EXPECT_NE(html.find("Koopa Kid stomps"), std::string::npos);
    EXPECT_NE(html.find("Moved levels per game"), std::string::npos);
    for (const auto& [code, name] : survey::surveyItemChoices()) {
        EXPECT_NE(html.find("<option value=\"" + std::to_string(code) + "\">"), std::string::npos) << name;
    }
    EXPECT_EQ(survey::surveyItemChoices().front().second, "Warp Whistle");
    EXPECT_NE(html.find("content=\"default-src 'none'"), std::string::npos);
    EXPECT_EQ(html.find("src=\"http"), std::string::npos);
    const std::string picture = survey::surveyItemPicture(*counts, input.asRead(), 8);
    EXPECT_NE(picture.find("P-Wing: copies per 100 games"), std::string::npos);
    EXPECT_EQ(picture.find("data-item=\"12\""), std::string::npos);
}

// The survey numbers a map object and names the image as the spoiler does:
// the game's slot 0 to 8 with its start as the map shows it, and the CRC-32
// of the whole input file (the header-less one only under a key that says so).
TEST(Survey, SaysSlotsSpotsAndTheImageAsTheSpoilerDoes) {
    const PreparedImage input = synthetic(2);
    const auto counts = survey::runSurvey(input, "JYHGV", kEverything, 1, 5, 1, {});
    ASSERT_TRUE(counts);
    const auto doc = nlohmann::json::parse(survey::surveyJson(*counts));
    const std::string summary = survey::surveySummary(*counts);

    std::size_t objects = 0;
    for (const auto& object : doc["mapObjects"]) {
        const int world = object["world"];
        const int slot = object["slot"];
        const auto& start = counts->objectStarts[static_cast<std::size_t>(world - 1)][static_cast<std::size_t>(slot)];
        EXPECT_EQ(object["start"], mapSpotText(start));
        const std::string name = "World " + std::to_string(world) + ", map object (slot " + std::to_string(slot) +
                                 ", " + mapSpotText(start) + ")";
        const auto place = std::find_if(doc["itemPlaces"].begin(), doc["itemPlaces"].end(),
                                        [&](const auto& p) { return p["place"] == name; });
        EXPECT_NE(place, doc["itemPlaces"].end()) << name;
        ++objects;
    }
    EXPECT_EQ(objects, 8u * 9u);
    EXPECT_EQ(doc["version"], 2);

    const std::string fileCrc = crcText(crc32(input.asRead()));
    const std::string dataCrc = crcText(imageDataCrc(input.asRead()));
    ASSERT_NE(fileCrc, dataCrc);
    EXPECT_EQ(doc["image"]["fileCrc32"], fileCrc);
    EXPECT_EQ(doc["image"]["crc32WithoutHeader"], dataCrc);
    EXPECT_NE(summary.find(", image CRC-32 " + fileCrc + "\n"), std::string::npos) << summary;
    EXPECT_NE(summary.find(unknownImageLine(crc32(input.asRead()))), std::string::npos) << summary;
    EXPECT_EQ(summary.find(dataCrc), std::string::npos) << summary;

    // Nothing is named "nothing", never by a bare code.
    for (const auto& place : doc["itemPlaces"]) {
        for (const auto& item : place["items"]) {
            EXPECT_EQ(item["code"] == 0, item["name"] == "nothing") << item.dump();
        }
    }
    EXPECT_EQ(doc.dump().find("Item 0"), std::string::npos);
}

class SurveyWorkflow : public ::testing::Test {
protected:
    test_support::TempFolder folder;
    std::string rom = folder.write("game.nes", test_support::buildSyntheticImage(3)).string();
};

TEST_F(SurveyWorkflow, RefusesABadCountOrSeedRangeAndWritesNothing) {
    const struct {
        std::string count;
        std::string seed;
        std::string words;
    } cases[] = {
        {"0", "1", "whole number"},          {"-5", "1", "whole number"},
        {"ten", "1", "whole number"},        {"", "1", "whole number"},
        {"1000001", "1", "at most"},         {"99999999999999999999", "1", "at most"},
        {"3", "9223372036854775806", "beyond the largest seed"},
    };
    for (const auto& c : cases) {
        const auto outcome = workflow::survey({rom, "JYHGV", kEverything, c.seed, c.count, 1, {}});
        ASSERT_TRUE(outcome.refusal) << c.count;
        EXPECT_NE(outcome.refusal->reason.find(c.words), std::string::npos) << outcome.refusal->reason;
    }
    EXPECT_EQ(folder.fileNames(), std::vector<std::string>{"game.nes"});
    EXPECT_FALSE(workflow::survey({rom, "JYHGV", kEverything, "9223372036854775806", "2", 1, {}}).refusal);
}

TEST_F(SurveyWorkflow, CommandLineWritesJsonAndReportBesideTheImage) {
    const char* argv[] = {"brimvale-randomizer-cli", "--rom", rom.c_str(), "--preset", "Tournament", "--survey", "30"};
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(runCommandLine(7, argv, out, err, nullptr, false), 0) << err.str();
    const std::string stem = (folder.path() / "game_survey_").string();
    const std::string flags = nlohmann::json::parse(std::ifstream(out.str().substr(0, out.str().find('\n'))))["flags"];
    EXPECT_EQ(out.str(), stem + flags + "_1-30.json\n" + stem + flags + "_1-30.html\n");
    EXPECT_NE(err.str().find("Survey of 30 games: seeds 1 to 30"), std::string::npos) << err.str();

    const char* withCount[] = {"brimvale-randomizer-cli", "--rom", rom.c_str(), "--survey", "5", "--count", "2"};
    std::ostringstream out2;
    std::ostringstream err2;
    EXPECT_EQ(runCommandLine(7, withCount, out2, err2, nullptr, false), 2);
    EXPECT_NE(err2.str().find("--survey takes no --count"), std::string::npos);
}

}  // namespace
}  // namespace brimvale
