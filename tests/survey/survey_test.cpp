#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>
#include <thread>

#include "cli/command_line.h"
#include "core/crc32.h"
#include "core/image_file.h"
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
    // (where, item) -> games with at least one there; where: 0 to 7 a
    // world's map (objects and gift), 8 in stages, 9 the card game, 10 on a
    // map or in a stage.
    std::map<std::pair<int, int>, std::int64_t> gamesWith;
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
        std::set<std::pair<int, int>> seen;
        const auto saw = [&](int where, int item) {
            if (item == 0) return;
            seen.insert({where, item});
            if (where < 9) seen.insert({10, item});
        };
        for (int w = 0; w < 8; ++w) {
            for (int s = 0; s < 9; ++s) saw(w, game.mapObjects[w][s].chest.item);
            if (w < 7) saw(w, game.princessGifts[w].item);
        }
        for (const auto& chest : game.stageChests) saw(8, chest.item);
        for (const auto& place : game.whistlePlaces) saw(8, place.item);
        for (const auto& prize : game.cardPrizes) saw(9, prize.item);
        for (const auto& key : seen) ++gamesWith[key];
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

    // The odds: games with at least one, as the JSON, the CSV and the
    // counts tell them, against the games counted one by one.
    const auto json = nlohmann::json::parse(survey::surveyJson(*counts));
    const std::string csv = survey::surveyCsv(*counts);
    std::int64_t told = 0;
    for (const auto& item : json["items"]) {
        const int code = item["code"];
        const auto expected = [&](int where) {
            const auto found = gamesWith.find({where, code});
            return found == gamesWith.end() ? std::int64_t{0} : found->second;
        };
        const survey::ItemWorlds with = survey::itemGames(*counts, static_cast<std::uint8_t>(code));
        for (int w = 0; w < 8; ++w) {
            EXPECT_EQ(item["gamesWith"]["worlds"][w], expected(w)) << item["name"] << ", World " << w + 1;
            EXPECT_EQ(with.byWorld[w], expected(w));
            const std::string row = std::string(item["name"]) + ",World " + std::to_string(w + 1) + " map," +
                                    std::to_string(w + 1) + "," + std::to_string(expected(w)) + ",";
            EXPECT_NE(csv.find("\n" + row), std::string::npos) << row;
        }
        EXPECT_EQ(item["gamesWith"]["inStages"], expected(8)) << item["name"];
        EXPECT_EQ(item["gamesWith"]["cardGame"], expected(9)) << item["name"];
        EXPECT_EQ(item["gamesWith"]["anywhere"], expected(10)) << item["name"];
        EXPECT_LE(expected(10), 50);
        ++told;
    }
    std::set<int> codes;
    for (const auto& [key, games] : gamesWith) codes.insert(key.second);
    EXPECT_EQ(told, static_cast<std::int64_t>(codes.size()));  // every item some place held, once

    // Where each level ended up: every spot held one level in every game,
    // and another than its own in the games it moved.
    std::map<std::pair<int, int>, std::int64_t> held;
    std::map<std::pair<int, int>, std::int64_t> heldOther;
    for (const auto& level : json["levelEnds"]) {
        for (const auto& at : level["spots"]) {
            held[{at["world"], at["entry"]}] += at["games"].get<std::int64_t>();
            if (at["inPlaceOf"] != level["level"]) heldOther[{at["world"], at["entry"]}] += at["games"].get<std::int64_t>();
        }
    }
    for (int w = 0; w < 8; ++w) {
        for (std::size_t e = 0; e < counts->levels[w].size(); ++e) {
            const std::pair<int, int> spot{w + 1, static_cast<int>(e)};
            EXPECT_EQ(held[spot], 50) << "World " << w + 1 << ", entry " << e;
            const auto found = movedSpots.find(spot);
            EXPECT_EQ(heldOther[spot], found == movedSpots.end() ? 0 : found->second)
                << "World " << w + 1 << ", entry " << e;
        }
    }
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
    EXPECT_EQ(parsed["lastSeed"], "156");
}

// Seeds are text in the JSON: the largest ones are not rounded by a reader
// whose numbers are doubles.
TEST(Survey, SeedsNearTheTopOfTheRangeAreWrittenExactly) {
    const PreparedImage input = synthetic();
    const auto counts = survey::runSurvey(input, "JYHGV", kEverything, 9223372036854775806, 2, 1, {});
    ASSERT_TRUE(counts);
    const auto parsed = nlohmann::json::parse(survey::surveyJson(*counts));
    EXPECT_EQ(parsed["firstSeed"], "9223372036854775806");
    EXPECT_EQ(parsed["lastSeed"], "9223372036854775807");
}

// A thread the system cannot give leaves its share to the threads that
// started (or to the calling thread when none did): the same survey, never
// an abort with a started thread left joinable.
TEST(Survey, AThreadThatCannotStartLeavesItsShareToTheOthers) {
    const PreparedImage input = synthetic(2);
    const auto one = survey::runSurvey(input, "CX0UN", kEverything, 7, 200, 1, {});
    ASSERT_TRUE(one);
    for (const int startable : {0, 1, 2}) {
        int started = 0;
        const survey::ThreadStarter starter = [&](std::function<void()> job) {
            if (started == startable) {
                throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
            }
            ++started;
            return std::thread(std::move(job));
        };
        std::int64_t lastDone = 0;
        const auto progress = [&](std::int64_t done, std::int64_t total) {
            EXPECT_GE(done, lastDone);
            EXPECT_EQ(total, 200);
            lastDone = done;
            return true;
        };
        const auto counts = survey::runSurvey(input, "CX0UN", kEverything, 7, 200, 4, progress, starter);
        ASSERT_TRUE(counts) << startable << " threads";
        EXPECT_EQ(survey::surveyJson(*counts), survey::surveyJson(*one)) << startable << " threads";
        EXPECT_EQ(lastDone, 200);
    }
    // On the calling thread alone, cancelling still stops it between chunks
    // (of 64 games), keeping those made.
    const survey::ThreadStarter none = [](std::function<void()>) -> std::thread {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    };
    std::int64_t asked = 0;
    const auto cancelled = survey::runSurvey(input, "CX0UN", kEverything, 7, 200, 2,
                                             [&](std::int64_t, std::int64_t) { return ++asked < 2; }, none);
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(cancelled->games, 128);
    EXPECT_EQ(asked, 2);
}

// Cancelled, a survey keeps the games begun: exactly the survey of the
// first seeds, however the threads shared them. Refused, it gives nothing.
TEST(Survey, CancelledKeepsTheSurveyOfTheFirstSeedsRefusedGivesNothing) {
    const PreparedImage input = synthetic();
    std::int64_t calls = 0;
    const auto cancelled = survey::runSurvey(input, "JYHGV", kEverything, 1, 100000, 2, [&](std::int64_t, std::int64_t) {
        ++calls;
        return false;
    });
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(calls, 1);
    EXPECT_GT(cancelled->games, 0);
    EXPECT_LT(cancelled->games, 100000);
    const auto prefix = survey::runSurvey(input, "JYHGV", kEverything, 1, cancelled->games, 1, {});
    ASSERT_TRUE(prefix);
    EXPECT_EQ(survey::surveyJson(*cancelled), survey::surveyJson(*prefix));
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
    EXPECT_NE(picture.find("P-Wing: share of games with one, by where (copies per game)"), std::string::npos);
    EXPECT_NE(picture.find("P-Wing: the places that held it"), std::string::npos);
    EXPECT_NE(html.find("Share of games with at least one (%)"), std::string::npos);
    EXPECT_NE(html.find("Where each level ends up"), std::string::npos);
    EXPECT_NE(html.find("What each spot holds"), std::string::npos);
    const std::string summary = survey::surveySummaryHtml(*counts);
    EXPECT_NE(summary.find("<th scope=\"row\">P-Wing</th>"), std::string::npos);
    EXPECT_NE(summary.find("Levels moved per game"), std::string::npos);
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
        const auto outcome = workflow::survey({rom, {c.seed, "JYHGV", true, 10}, {}, c.count, 1});
        ASSERT_TRUE(outcome.refusal) << c.count;
        EXPECT_NE(outcome.refusal->reason.find(c.words), std::string::npos) << outcome.refusal->reason;
    }
    EXPECT_EQ(folder.fileNames(), std::vector<std::string>{"game.nes"});
    EXPECT_FALSE(workflow::survey({rom, {"9223372036854775806", "JYHGV", true, 10}, {}, "2", 1}).refusal);
}

// The files' names carry the music switch and the colour; writing sweeps
// the temporaries a killed run left; an existing survey is never replaced:
// the very same one is kept, another is refused and named.
TEST_F(SurveyWorkflow, NamesCarryMusicAndColourAndNoSurveyIsReplaced) {
    const std::string stale = temporaryNameFor("game_survey_JYHGV_1-3.json", 999999999, 0);
    folder.write(stale, {1, 2, 3});
    const auto run = [&](bool music, int colour) {
        return workflow::survey({rom, {"1", "JYHGV", music, colour}, {}, "3", 1});
    };
    const struct {
        bool music;
        int colour;
        std::string stem;
    } cases[] = {
        {false, 0, "game_survey_JYHGV_1-3"},
        {true, 0, "game_survey_JYHGV_music_1-3"},
        {true, 10, "game_survey_JYHGV_music_colour10_1-3"},
        {false, 3, "game_survey_JYHGV_colour3_1-3"},
    };
    for (const auto& c : cases) {
        const auto outcome = run(c.music, c.colour);
        ASSERT_FALSE(outcome.refusal) << outcome.refusal->reason;
        EXPECT_EQ(outcome.jsonPath, (folder.path() / (c.stem + ".json")).string());
        EXPECT_EQ(outcome.written, (std::vector<std::string>{outcome.jsonPath, outcome.csvPath, outcome.htmlPath}));
    }
    EXPECT_FALSE(std::filesystem::exists(folder.path() / stale));
    EXPECT_EQ(folder.fileNames().size(), 1 + 3 * std::size(cases));

    // The same survey again: the files there hold it already and are kept.
    const auto again = run(false, 0);
    ASSERT_FALSE(again.refusal) << again.refusal->reason;
    EXPECT_EQ(again.written.size(), 3U);

    // Another file under the name is never replaced.
    const auto other = folder.write("game_survey_JYHGV_music_1-3.json", {'{', '}'});
    const auto refused = run(true, 0);
    ASSERT_TRUE(refused.refusal);
    EXPECT_EQ(refused.refusal->reason, "The file " + other.string() +
                                           " is there already and holds another survey: move it away and run the "
                                           "survey again.");
    EXPECT_EQ(test_support::readFile(other), (std::vector<std::uint8_t>{'{', '}'}));
}

TEST_F(SurveyWorkflow, CommandLineWritesJsonAndReportBesideTheImage) {
    const char* argv[] = {"brimvale-randomizer-cli", "--rom", rom.c_str(), "--preset", "Tournament", "--survey", "30"};
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(runCommandLine(7, argv, out, err, nullptr, false), 0) << err.str();
    const std::string stem = (folder.path() / "game_survey_").string();
    const std::string flags = nlohmann::json::parse(std::ifstream(out.str().substr(0, out.str().find('\n'))))["flags"];
    EXPECT_EQ(out.str(), stem + flags + "_1-30.json\n" + stem + flags + "_1-30.csv\n" + stem + flags + "_1-30.html\n");
    EXPECT_NE(err.str().find("Survey of 30 games: seeds 1 to 30"), std::string::npos) << err.str();

    // A typed code read as another is said once, as a game's is, and names the survey.
    const char* typed[] = {"brimvale-randomizer-cli", "--rom", rom.c_str(), "--flags", "jyhgv", "--survey", "2"};
    std::ostringstream out1;
    std::ostringstream err1;
    ASSERT_EQ(runCommandLine(7, typed, out1, err1, nullptr, false), 0) << err1.str();
    const std::string said = "--flags \"jyhgv\" is read as CX0UN: codes are upper case. For JYHGV, give --flags JYHGV.\n";
    EXPECT_EQ(err1.str().rfind(said, 0), 0u) << err1.str();
    EXPECT_EQ(err1.str().find("is read as", said.size()), std::string::npos) << err1.str();
    EXPECT_EQ(out1.str().substr(0, out1.str().find('\n')), stem + "CX0UN_1-2.json");

    const char* withCount[] = {"brimvale-randomizer-cli", "--rom", rom.c_str(), "--survey", "5", "--count", "2"};
    std::ostringstream out2;
    std::ostringstream err2;
    EXPECT_EQ(runCommandLine(7, withCount, out2, err2, nullptr, false), 2);
    EXPECT_NE(err2.str().find("--survey takes no --count"), std::string::npos);
}

}  // namespace
}  // namespace brimvale
