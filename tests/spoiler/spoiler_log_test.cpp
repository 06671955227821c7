#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include "core/crc32.h"
#include "core/generation_error.h"
#include "core/image_identity.h"
#include "core/stage_headers.h"
#include "core/world_tables.h"
#include "generator/brimvale_generator.h"
#include "maps/record_marks.h"
#include "spoiler/game_names.h"
#include "spoiler/spoiler_log.h"
#include "steps/decision_story.h"
#include "steps/enemies/koopa_kids.h"
#include "steps/items/card_game.h"
#include "steps/items/item_places.h"
#include "steps/levels/autoscroll_patches.h"
#include "steps/levels/world_order.h"
#include "steps/looks/stage_music.h"
#include "steps/overworld/world_routes.h"
#include "steps/patches/hash_code.h"
#include "steps/patches/hash_symbols.h"
#include "support/synthetic_image.h"
#include "workflow/generate_workflow.h"
#include "support/in_memory.h"

namespace brimvale {
namespace {

struct Recorded {
    std::vector<std::uint8_t> input;
    std::vector<std::uint8_t> output;
    GenerationRecord record;
};

Recorded generateRecorded(const GameOptions& options, std::int64_t seed = 42, std::uint32_t fixture = 1) {
    Recorded r;
    r.input = test_support::buildSyntheticImage(fixture);
    BrimvaleGenerator generator;
    generator.setRecord(&r.record);
    auto output = test_support::randomize(generator, r.input, seed, "JYHHB", options);
    EXPECT_TRUE(output) << generator.lastError();
    if (output) {
        r.output = std::move(*output);
    }
    return r;
}

// A row of the text spoiler: the label, blanks, the value, the line's end.
bool hasRow(const std::string& text, const std::string& label, const std::string& value) {
    for (std::size_t at = text.find("\n  " + label + "  "); at != std::string::npos;
         at = text.find("\n  " + label + "  ", at + 1)) {
        const std::size_t end = text.find('\n', at + 1);
        const std::string row = text.substr(at + 3 + label.size(), end - at - 3 - label.size());
        const std::size_t start = row.find_first_not_of(' ');
        if (start != std::string::npos && row.substr(start) == value) {
            return true;
        }
    }
    return false;
}

TEST(SpoilerJson, EscapesWhatJsonForbidsInAString) {
    const struct {
        std::string text;
        std::string json;
    } cases[] = {
        {"", "\"\""},
        {"8-Tank 1", "\"8-Tank 1\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"C:\\games\\a.nes", "\"C:\\\\games\\\\a.nes\""},
        {"a\nb\tc\rd", "\"a\\nb\\tc\\rd\""},
        {std::string("\x01\x1F", 2), "\"\\u0001\\u001f\""},
        {std::string(1, '\0'), "\"\\u0000\""},
        {"J\xC3\xBCrgen", "\"J\xC3\xBCrgen\""},  // UTF-8 passes as it is
    };
    for (const auto& c : cases) {
        EXPECT_EQ(jsonString(c.text), c.json);
        EXPECT_EQ(nlohmann::json::parse(jsonString(c.text)).get<std::string>(), c.text) << c.json;
    }
    // A byte that is no UTF-8 still gives a document that parses.
    const std::string notUtf8{'a', '\xFF', 'b'};
    const std::string replaced{'"', 'a', '\xEF', '\xBF', '\xBD', 'b', '"'};  // U+FFFD in its place
    EXPECT_EQ(jsonString(notUtf8), replaced);
}

// Every file beside the output (patch, spoiler files) comes from one naming
// rule: the output's ".nes" gives way to the file's ending, and only that.
TEST(CompanionFiles, AreNamedAfterTheOutput) {
    EXPECT_EQ(workflow::spoilerPathsFor("/x/game_42_JYHGV.nes"),
              (std::vector<std::string>{"/x/game_42_JYHGV.spoiler.txt", "/x/game_42_JYHGV.spoiler.json",
                                        "/x/game_42_JYHGV.spoiler.html"}));
    EXPECT_EQ(workflow::spoilerPathFor("/a/game.bin", "spoilerHtml"), "/a/game.bin.spoiler.html");
    EXPECT_EQ(workflow::spoilerPathsFor("/x/v1.0/game"),
              (std::vector<std::string>{"/x/v1.0/game.spoiler.txt", "/x/v1.0/game.spoiler.json",
                                        "/x/v1.0/game.spoiler.html"}));
    EXPECT_EQ(patchPathFor("/x/a.b/game_1_J.K.nes"), "/x/a.b/game_1_J.K.bps");
    EXPECT_EQ(patchPathFor("/x/v1.0/game"), "/x/v1.0/game.bps");
}

// The decisions that the output image shows on its own: each is read back
// from the output and checked against what the record says.
TEST(GenerationRecord, HoldsTheDecisionsTheOutputShows) {
    const Recorded r = generateRecorded(allOptionsOn(3), 42);
    ASSERT_FALSE(r.output.empty());
    const RomImage out(r.output);
    const GenerationRecord& rec = r.record;

    EXPECT_EQ(rec.seed, 42);
    EXPECT_EQ(rec.flags, "JYHHB");
    EXPECT_EQ(rec.hashSymbols, patches::hashSymbols(42, "JYHHB"));
    EXPECT_TRUE(rec.imageName.empty());  // a synthetic image is no known dump
    EXPECT_EQ(rec.options, allOptionsOn(3));

    // World 8 stays last; the others are played once each, starting where
    // the output starts.
    const auto* worldOrder = decisionsIn<levels::WorldOrderDecisions>(rec);
    ASSERT_TRUE(worldOrder);
    auto sorted = worldOrder->order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::array<int, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(worldOrder->order.back(), 8);
    EXPECT_EQ(worldOrder->order.front(), out.byte(levels::kStartWorldOffset) + 1);

    const PlayedGame game = playedGame(rec);
    for (std::size_t w = 0; w < 7; ++w) {
        EXPECT_EQ(game.koopaKids[w].stomps, out.byte(enemies::kHpTable + static_cast<std::int64_t>(w)));
    }
    const auto* earthquakes = decisionsIn<enemies::EarthquakeDecisions>(rec);
    ASSERT_TRUE(earthquakes);
    EXPECT_NE(earthquakes->worlds[0], earthquakes->worlds[1]);
    EXPECT_EQ(earthquakes->worlds[0], out.byte(enemies::kFirstEarthquake) + 1);
    for (std::size_t i = 0; i < items::kCardFaces.size(); ++i) {
        EXPECT_EQ(game.cardFaces[i], out.byte(items::kCardLayout + static_cast<std::int64_t>(i)));
    }

    // Music: one code per stage header; the last code given to a header is
    // the one the output holds.
    const auto* music = decisionsIn<looks::MusicDecisions>(rec);
    ASSERT_TRUE(music);
    ASSERT_EQ(music->stages.size(), kStageHeaders.size());
    for (const auto& stage : music->stages) {
        EXPECT_TRUE(looks::isStageMusic(stage.music));
    }

    // Every enemy record the record names holds, in the output, the code the
    // last list run over it gave it.
    const auto* enemyDecisions = decisionsIn<enemies::EnemyDecisions>(rec);
    ASSERT_TRUE(enemyDecisions);
    ASSERT_FALSE(enemyDecisions->lists.empty());
    std::map<std::int64_t, std::uint8_t> lastCodes;
    for (const auto& list : enemyDecisions->lists) {
        for (const auto& change : list.records) {
            EXPECT_NE(change.was, change.now);
            lastCodes[change.at] = change.now;
        }
    }
    for (const auto& [at, code] : lastCodes) {
        EXPECT_EQ(out.byte(at), code) << at;
    }

    // Every step that ran is listed, in the order it ran.
    const auto plan = planSteps(42, allOptionsOn(3));
    ASSERT_EQ(rec.steps.size(), plan.size());
    for (std::size_t i = 0; i < plan.size(); ++i) {
        EXPECT_EQ(stepOf(rec.steps[i]), plan[i].step);
    }
    const auto* letters = decisionsIn<text::LetterDecisions>(rec);
    ASSERT_TRUE(letters);
    for (const auto& letter : letters->letters) {
        EXPECT_GE(letter.pool, 0);
        EXPECT_FALSE(letter.text.empty());
    }
    // Every changed block is counted in exactly one group.
    ASSERT_FALSE(game.itemBlocks.empty());
    for (const auto& stage : game.itemBlocks) {
        EXPECT_EQ(std::accumulate(stage.byGroup.begin(), stage.byGroup.end(), 0), stage.changed);
    }
}

// Each level moved by the shuffle holds, in the output, the pointers its
// recorded origin had in the input.
TEST(GenerationRecord, NamesWhereEachMovedLevelCameFrom) {
    GameOptions options;
    options.shuffleStages = options.shuffleForts = options.shuffleCastles = options.shuffleToadItems = true;
    for (const std::int64_t seed : {7, 8, 9}) {
        const Recorded r = generateRecorded(options, seed, 2);
        ASSERT_FALSE(r.output.empty());
        const RomImage in(r.input);
        const RomImage out(r.output);
        const auto moves = levelMoves(r.record);
        ASSERT_FALSE(moves.empty());
        for (const LevelMove& m : moves) {
            ASSERT_EQ(m.origin.lostLevel, 0);
            EXPECT_EQ(levelPointersAt(in, m.origin.from.world, m.origin.from.entry),
                      levelPointersAt(out, m.spot.world, m.spot.entry));
        }
    }
    // Steps that did not run are not in the record.
    const Recorded r = generateRecorded(options, 7, 2);
    EXPECT_FALSE(decisionsIn<levels::WorldOrderDecisions>(r.record));
    EXPECT_FALSE(decisionsIn<enemies::KoopaKidHpDecisions>(r.record));
    EXPECT_FALSE(decisionsIn<items::CardLayoutDecisions>(r.record));
    const auto* palette = decisionsIn<looks::PaletteDecisions>(r.record);
    ASSERT_TRUE(palette);
    EXPECT_EQ(palette->colour, 0x16);  // colour 0: red
}

// Two spots whose levels have the same pointers (Toad Houses with the same
// prize, Bros battles) keep apart: each moved level is credited to the spot
// it truly came from, and a spot counts as moved even when the level it got
// has the pointers it had.
TEST(GenerationRecord, LevelsWithTheSamePointersKeepTheirTrueOrigins) {
    GenerationRecord record;
    const LevelPointers house{7, 0x0700, 0xAD60};
    record.inputLevels[0] = {house, house, {1, 0xC527, 0xBB82}};
    levels::LevelSetDecisions set;
    set.placements = {{{1, 0}, {1, 1}, 0}, {{1, 1}, {1, 2}, 0}, {{1, 2}, {1, 0}, 0}};
    // A second set puts the level now on entry 2 (from entry 0) onto entry 1,
    // and entry 2 gets its own level back: it no longer counts as moved.
    levels::LevelSetDecisions second;
    second.placements = {{{1, 1}, {1, 2}, 0}, {{1, 2}, {1, 1}, 0}};
    record.steps.emplace_back(levels::LevelShuffleDecisions{{}, {set, second}});

    const auto moves = levelMoves(record);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].spot, (levels::SpotRef{1, 0}));
    EXPECT_EQ(moves[0].origin.from, (levels::SpotRef{1, 1}));
    EXPECT_EQ(moves[1].spot, (levels::SpotRef{1, 1}));
    EXPECT_EQ(moves[1].origin.from, (levels::SpotRef{1, 0}));

    const auto doc = nlohmann::json::parse(spoilerJson(record));
    const auto& first = doc["levels"]["moves"][0];
    EXPECT_EQ(first["world"], 1);
    EXPECT_EQ(first["entry"], 0);
    EXPECT_EQ(first["from"], (nlohmann::json{{"world", 1}, {"entry", 1}}));
}

TEST(GenerationRecord, ASecondGenerationStartsAFreshRecord) {
    const auto image = test_support::buildSyntheticImage(1);
    GenerationRecord record;
    BrimvaleGenerator generator;
    generator.setRecord(&record);
    ASSERT_TRUE(test_support::randomize(generator, image, 5, "1", allOptionsOn()));
    const std::size_t moves = levelMoves(record).size();
    ASSERT_TRUE(test_support::randomize(generator, image, 5, "1", allOptionsOn()));
    EXPECT_EQ(levelMoves(record).size(), moves);
    EXPECT_EQ(record.steps.size(), planSteps(5, allOptionsOn()).size());
    // Without a record of the caller's, the generator keeps its own.
    BrimvaleGenerator own;
    ASSERT_TRUE(test_support::randomize(own, image, 5, "1", allOptionsOn()));
    EXPECT_EQ(stepsRun(own.record()), stepsRun(record));
}

TEST(SpoilerLog, TextAndJsonCarryTheRecord) {
    const Recorded r = generateRecorded(allOptionsOn(3), 42);
    const auto doc = nlohmann::json::parse(spoilerJson(r.record));
    EXPECT_EQ(doc["version"], 5);
    EXPECT_EQ(doc["seed"], "42");
    EXPECT_EQ(doc["flags"], "JYHHB");
    EXPECT_EQ(doc["colourName"], "Pink");
    EXPECT_EQ(doc["game"]["worlds"].size(), 8u);
    EXPECT_EQ(doc["game"]["worldOrder"].size(), 8u);
    // Every step that ran, in order, with its decisions.
    ASSERT_EQ(doc["steps"].size(), r.record.steps.size());
    for (std::size_t i = 0; i < r.record.steps.size(); ++i) {
        EXPECT_EQ(doc["steps"][i]["step"], stepName(stepOf(r.record.steps[i])));
        EXPECT_TRUE(doc["steps"][i]["decisions"].is_object());
    }
    for (const auto& move : doc["levels"]["moves"]) {
        EXPECT_TRUE(move["world"].is_number() && move["entry"].is_number());
        EXPECT_TRUE(move["from"].contains("lostLevel") || move["from"].contains("airship") || move["from"].contains("world"));
    }

    // No bare code, no "undefined" and no table index where the game has a
    // name, in either file.
    const std::string text = spoilerText(r.record);
    for (const std::string& file : {doc.dump(), text}) {
        // (The synthetic image's map objects include kinds past 0x10, which
        // the game does not have; every kind it has is named.)
        for (const char* bare : {"kind 0x0", "kind 0x10", "stage 0x", "enemy list 0x", "undefined", "face 0", "tileset ",
                                 "stage chest 1", "whistle place 1", "colour 0x", " 1 stomps", " 1 rounds"}) {
            EXPECT_EQ(file.find(bare), std::string::npos) << bare;
        }
    }

    // The played game first, then the settings by caption, then the steps.
    const std::size_t world1 = text.find("\nWorld 1\n");
    const std::size_t settings = text.find("\nSettings\n");
    const std::size_t steps = text.find("\nSteps\n");
    ASSERT_NE(world1, std::string::npos);
    EXPECT_LT(world1, settings);
    EXPECT_LT(settings, steps);
    EXPECT_NE(text.find("  Seed     42\n"), std::string::npos) << text.substr(settings, 300);
    EXPECT_NE(text.find("  Hash     " + std::string(patches::kHashSymbolNames[static_cast<std::size_t>(
                                             r.record.hashSymbols[0])])),
              std::string::npos);
    EXPECT_NE(text.find("  Options  Shuffle Regular Stages\n"), std::string::npos);
    EXPECT_NE(text.find("           Randomize Koopa Earthquakes\n"), std::string::npos);
    EXPECT_NE(text.find("  Colour   Pink\n"), std::string::npos);
    EXPECT_NE(text.find("this image is not the US revision 1 cartridge"), std::string::npos);
    EXPECT_NE(text.find("  Level shuffle: "), std::string::npos);
}

// Counts are said with the right plural, and a colour drawn at random is
// named with the list's name.
TEST(SpoilerLog, SaysCountsAndColoursInPlainWords) {
    GenerationRecord record;
    record.options.tunicColor = 10;
    record.steps.emplace_back(looks::PaletteDecisions{9, 0x03});
    enemies::KoopaKidHpDecisions stomps;
    stomps.stomps = {1, 2, 1, 1, 1, 1, 1};
    record.steps.emplace_back(stomps);
    record.steps.emplace_back(enemies::EarthquakeDecisions{{1, 4}});
    const std::string text = spoilerText(record);
    EXPECT_TRUE(hasRow(text, "Koopa Kid", "1 stomp, earthquake")) << text;
    EXPECT_TRUE(hasRow(text, "Koopa Kid", "2 stomps")) << text;
    EXPECT_TRUE(hasRow(text, "Colour", "Random: Plum")) << text;
    EXPECT_TRUE(hasRow(text, "Mario", "Plum")) << text;
}

TEST(SpoilerLog, AnEmptyRecordStillMakesWellFormedJson) {
    EXPECT_TRUE(nlohmann::json::accept(spoilerJson(GenerationRecord{})));
    EXPECT_FALSE(spoilerText(GenerationRecord{}).empty());
}

// Every spot object of a JSON document ({screen, row, column, text}), wherever it is.
void collectSpots(const nlohmann::json& node, std::vector<nlohmann::json>& spots) {
    if (node.is_object() && node.contains("screen") && node.contains("text")) {
        spots.push_back(node);
    }
    if (node.is_structured()) {
        for (const auto& child : node) {
            collectSpots(child, spots);
        }
    }
}

// A place, a slot and an image are said one way in the text, the JSON's
// numbers, the JSON's words and the map page: screens from 1 as drawn under
// the map, the game's slots 0 to 8, the CRC-32 of the whole input file.
TEST(SpoilerLog, SaysEachNumberOneWayInEveryFile) {
    const Recorded r = generateRecorded(allOptionsOn(3), 42, 2);
    ASSERT_FALSE(r.output.empty());
    const auto doc = nlohmann::json::parse(spoilerJson(r.record));
    const std::string text = spoilerText(r.record);

    // Each spot's numbers are its words, in the played game and in the pipe
    // step's decisions alike.
    std::vector<nlohmann::json> spots;
    collectSpots(doc, spots);
    std::size_t inSteps = 0;
    for (const auto& step : doc["steps"]) {
        std::vector<nlohmann::json> own;
        collectSpots(step, own);
        inSteps += own.size();
    }
    EXPECT_GT(inSteps, 0u);
    ASSERT_GT(spots.size(), inSteps);
    for (const auto& spot : spots) {
        const MapSpot numbers{spot["screen"].get<int>() - 1, spot["row"], spot["column"]};
        EXPECT_EQ(spot["text"], mapSpotText(numbers)) << spot.dump();
        EXPECT_GE(spot["screen"].get<int>(), 1) << spot.dump();
    }

    // A map object's slot is the game's, in its number and in its words, and
    // its start is the one the world's list in the text gives.
    std::size_t objects = 0;
    for (const auto& place : doc["game"]["items"]) {
        if (place["place"] != "map object") continue;
        ++objects;
        const std::string slot = "(slot " + std::to_string(place["slot"].get<int>()) + ")";
        EXPECT_TRUE(place["where"].get<std::string>().ends_with(slot)) << place.dump();
        const auto& world = doc["game"]["worlds"][place["world"].get<std::size_t>() - 1];
        const auto object = std::find_if(world["mapObjects"].begin(), world["mapObjects"].end(),
                                         [&](const auto& o) { return o["slot"] == place["slot"]; });
        if (object != world["mapObjects"].end()) {
            EXPECT_EQ((*object)["offset"], 0x16148 + 9 * (place["world"].get<int>() - 1) + place["slot"].get<int>());
            EXPECT_NE(text.find((*object)["kind"]["name"].get<std::string>() + " (" +
                                (*object)["start"]["text"].get<std::string>() + ")"),
                      std::string::npos)
                << object->dump();
        }
    }
    EXPECT_GT(objects, 0u);

    // One CRC-32 wherever a person reads one: the whole input file's (this
    // synthetic image is no known dump); the header-less one only under a
    // key that says so.
    const std::string crc = crcText(crc32(r.input));
    const std::string headerless = crcText(imageDataCrc(r.input));
    ASSERT_NE(crc, headerless);
    EXPECT_EQ(doc["image"]["fileCrc32"], crc);
    EXPECT_EQ(doc["image"]["crc32WithoutHeader"], headerless);
    const std::string note = unknownImageLine(crc32(r.input));
    const std::string html = maps::spoilerHtmlFor(r.record, RomImage(r.output));
    for (const auto& [file, said] :
         std::vector<std::pair<std::string_view, std::string>>{{"text", text}, {"html", html}}) {
        EXPECT_NE(said.find(note), std::string::npos) << file;
        EXPECT_EQ(said.find(headerless), std::string::npos) << file;
    }
    EXPECT_TRUE(hasRow(text, "Image", "CRC-32 " + crc)) << text;
    EXPECT_NE(html.find("Image: CRC-32 " + crc), std::string::npos);
}

// Each world's way through is the one the output image holds, said alike in
// the text and the JSON; a world with none on this image says why.
TEST(SpoilerLog, TellsEachWorldsWayThroughAsTheOutputHasIt) {
    Recorded r;
    r.input = test_support::buildWalkableSyntheticImage(1);
    BrimvaleGenerator generator;
    generator.setRecord(&r.record);
    auto output = test_support::randomize(generator, r.input, 42, "JYHHB", allOptionsOn(3));
    ASSERT_TRUE(output) << generator.lastError();
    const RomImage out(*output);
    const auto doc = nlohmann::json::parse(spoilerJson(r.record));
    const std::string text = spoilerText(r.record);
    int found = 0;
    int missing = 0;
    for (int world = 1; world <= 8; ++world) {
        const auto& said = doc["game"]["worlds"][static_cast<std::size_t>(world - 1)]["route"];
        overworld::WorldRoute route;
        try {
            route = overworld::findRoute(overworld::readWorldMap(out, world), overworld::kEveryPlayersAids);
        } catch (const GenerationError& e) {
            route.why = e.what();
        }
        ASSERT_EQ(said["found"], route.finishable) << world;
        EXPECT_TRUE(hasRow(text, "Way through", said["text"].get<std::string>())) << world << "\n" << text;
        if (!route.finishable) {
            ++missing;
            EXPECT_EQ(said["text"], "not found on this image: " + route.why);
            EXPECT_TRUE(said["panels"].is_null());
            continue;
        }
        ++found;
        EXPECT_EQ(said["panels"], route.panels);
        EXPECT_TRUE(said["text"].get<std::string>().starts_with(
            countOf(route.panels, "level", "levels") + ", then " + (world == 8 ? "Bowser's Castle" : "the castle")));
        ASSERT_EQ(said["cleared"].size(), route.cleared.size());
        for (std::size_t i = 0; i < route.cleared.size(); ++i) {
            EXPECT_EQ(said["cleared"][i]["spot"]["text"], mapSpotText(route.cleared[i]));
        }
        ASSERT_EQ(said["walked"].size(), route.walked.size());
        EXPECT_EQ(said["walked"].front()["text"], mapSpotText(route.walked.front()));
        EXPECT_EQ(said["walked"].back()["text"], mapSpotText(route.walked.back()));
        EXPECT_NE(text.find(mapSpotText(route.walked.back())), std::string::npos);
    }
    EXPECT_GT(found, 0);
    EXPECT_GT(missing, 0);

    // A record of no game made has no routes to tell.
    EXPECT_TRUE(nlohmann::json::parse(spoilerJson(GenerationRecord{}))["game"]["worlds"][0]["route"].is_null());
    EXPECT_EQ(spoilerText(GenerationRecord{}).find("Way through"), std::string::npos);
}

// An empty chest is "nothing"; a count counts what the game holds: a header
// given music twice is one header with new music.
TEST(SpoilerLog, NamesEmptyChestsAndCountsEachHeaderOnce) {
    GenerationRecord record;
    looks::MusicDecisions music;
    music.stages = {{0x1F000, 3}, {0x1F100, 4}, {0x1F000, 5}};
    record.steps.emplace_back(music);
    const auto doc = nlohmann::json::parse(spoilerJson(record));
    const std::string text = spoilerText(record);
    EXPECT_NE(text.find("new music for 2 stage headers"), std::string::npos) << text;
    EXPECT_EQ(doc["steps"][0]["brief"], "new music for 2 stage headers");
    EXPECT_EQ(doc["game"]["music"].size(), 2u);
    for (const auto& gift : {doc["game"]["worlds"][0]["princessGift"], doc["game"]["cardGame"]["prizes"][0]}) {
        EXPECT_EQ(gift["item"], 0);
        EXPECT_EQ(gift["name"], "nothing");
    }
    EXPECT_EQ(doc.dump().find("Item 0"), std::string::npos);
}

}  // namespace
}  // namespace brimvale

namespace brimvale {
namespace {

// With the Koopa ships' autoscroll patch, each castle spot holds its world's
// airship before the castles are shuffled: the played game, the step's own
// story and the moves all name airships there, never the King's rooms the
// input had.
TEST(SpoilerLog, CastleSpotsHoldTheAirshipsTheShipPatchPutThere) {
    for (const bool shuffled : {false, true}) {
        GameOptions options;
        options.koopaShipNoScroll = true;
        options.shuffleCastles = shuffled;
        const Recorded r = generateRecorded(options, 77);
        const auto doc = nlohmann::json::parse(spoilerJson(r.record));
        std::vector<std::string> held;
        for (const levels::ShipEntryPatch& ship : levels::kShipEntryPatches) {
            const auto& level = doc["game"]["worlds"][static_cast<std::size_t>(ship.world - 1)]["levels"]
                                   [static_cast<std::size_t>(ship.entry)];
            ASSERT_TRUE(level["from"].contains("airship")) << level.dump();
            EXPECT_EQ(level["level"], std::to_string(level["from"]["airship"].get<int>()) + "-Airship");
            held.push_back(level["level"]);
        }
        std::ranges::sort(held);
        EXPECT_EQ(held, (std::vector<std::string>{"1-Airship", "2-Airship", "3-Airship", "4-Airship", "5-Airship",
                                                  "6-Airship", "7-Airship"}));
        for (const auto& step : doc["steps"]) {
            if (step["step"] != "shuffleLevels") continue;
            for (const auto& set : step["decisions"]["sets"]) {
                for (const auto& placement : set["placements"]) {
                    if (set["set"] == "castles") {
                        EXPECT_TRUE(placement["level"].get<std::string>().ends_with("-Airship")) << placement.dump();
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace brimvale
