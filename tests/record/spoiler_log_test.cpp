/*
 * Tests the generation record and the spoiler files written from it. generateRecorded runs
 * BrimvaleGenerator on a synthetic image with a GenerationRecord attached. Most tests read
 * decisions back out of the output image and compare them with what the record claims. Others
 * check JSON string escaping, the JSON checker itself, spoiler file naming, that a record starts
 * fresh on each run, and that spoilerText and spoilerJson carry the record's fields.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "core/brimvale_generator.h"
#include "core/stage_headers.h"
#include "record/game_names.h"
#include "record/spoiler_log.h"
#include "steps/enemies/koopa_kids.h"
#include "steps/items/card_game.h"
#include "steps/levels/world_order.h"
#include "steps/looks/stage_music.h"
#include "steps/patches/hash_code.h"
#include "steps/patches/hash_symbols.h"
#include "support/json_check.h"
#include "support/synthetic_image.h"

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
    // The record must be attached before randomizeImage, or it is not filled.
    generator.setRecord(&r.record);
    auto output = generator.randomizeImage(r.input, seed, "JYHHB", options);
    // On failure the output stays empty and lastError is reported; callers assert that the output
    // is not empty.
    EXPECT_TRUE(output) << generator.lastError();
    if (output) {
        r.output = std::move(*output);
    }
    return r;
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
        {std::string("\x01\x1F\x7F", 3), "\"\\u0001\\u001F\\u007F\""},
        {std::string(1, '\0'), "\"\\u0000\""},
        {"J\xC3\xBCrgen", "\"J\xC3\xBCrgen\""},  // UTF-8 passes as it is
    };
    // The cases built with an explicit length keep their NUL and 0x7F bytes, which a C string
    // would cut or end at; control characters are escaped with uppercase hex.
    for (const auto& c : cases) {
        EXPECT_EQ(jsonString(c.text), c.json);
        EXPECT_TRUE(test_support::isWellFormedJson(jsonString(c.text))) << c.json;
    }
}

TEST(SpoilerJson, TheCheckerRefusesBrokenDocuments) {
    // Empty input, a missing value, a trailing comma, a missing colon, a raw newline in a string,
    // trailing content, a cut literal and a lone minus must all be refused.
    for (const char* bad : {"", "{", "{\"a\":}", "[1,]", "{\"a\" 1}", "\"a\nb\"", "[1] 2", "tru", "-"}) {
        EXPECT_FALSE(test_support::isWellFormedJson(bad)) << bad;
    }
    EXPECT_TRUE(test_support::isWellFormedJson(" {\"a\":[1,-2.5e3,true,null,\"\\u00e9\"],\"b\":{}} "));
}

TEST(SpoilerFiles, AreNamedAfterTheOutput) {
    // The extension is replaced by .spoiler.txt or .spoiler.json.
    EXPECT_EQ(spoilerTextPathFor("/x/game_42_JYHGV.nes"), "/x/game_42_JYHGV.spoiler.txt");
    EXPECT_EQ(spoilerJsonPathFor("/x/game_42_JYHGV.nes"), "/x/game_42_JYHGV.spoiler.json");
    // A dot in a folder name is not an extension, so the suffix is appended to the bare file name.
    EXPECT_EQ(spoilerJsonPathFor("/x/v1.0/game"), "/x/v1.0/game.spoiler.json");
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
    // A synthetic image matches no known image, so the record gives it no name.
    EXPECT_TRUE(rec.imageName.empty());  // a synthetic image is no known dump
    EXPECT_EQ(rec.options, allOptionsOn(3));

    // World 8 stays last; the others are played once each, starting where
    // the output starts.
    ASSERT_EQ(rec.worldOrder.size(), 8u);
    std::vector<int> sorted = rec.worldOrder;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(rec.worldOrder.back(), 8);
    // The output stores the start world zero-based, hence the + 1.
    EXPECT_EQ(rec.worldOrder.front(), out.byte(levels::kStartWorldOffset) + 1);

    ASSERT_EQ(rec.koopaKidHitPoints.size(), 7u);
    for (std::size_t w = 0; w < 7; ++w) {
        // One byte per world 1 to 7 in the hit-point table.
        EXPECT_EQ(rec.koopaKidHitPoints[w], out.byte(enemies::kHpTable + static_cast<std::int64_t>(w)));
        EXPECT_GE(rec.koopaKidHitPoints[w], 1);
        EXPECT_LE(rec.koopaKidHitPoints[w], 5);
    }
    ASSERT_EQ(rec.earthquakeWorlds.size(), 2u);
    EXPECT_NE(rec.earthquakeWorlds[0], rec.earthquakeWorlds[1]);
    // The first earthquake world is also stored zero-based.
    EXPECT_EQ(rec.earthquakeWorlds[0], out.byte(enemies::kFirstEarthquake) + 1);

    // The card game: the same eighteen faces, in the order of the output.
    ASSERT_EQ(rec.cardLayout.size(), items::kCardFaces.size());
    // Position by position the record must match the output; sorted, it must be the same multiset
    // as kCardFaces, so the layout is a permutation of the same faces.
    std::vector<int> faces(items::kCardFaces.begin(), items::kCardFaces.end());
    std::vector<int> recordedFaces = rec.cardLayout;
    for (std::size_t i = 0; i < faces.size(); ++i) {
        EXPECT_EQ(rec.cardLayout[i], out.byte(items::kCardLayout + static_cast<std::int64_t>(i)));
    }
    std::sort(faces.begin(), faces.end());
    std::sort(recordedFaces.begin(), recordedFaces.end());
    EXPECT_EQ(recordedFaces, faces);
    ASSERT_EQ(rec.cardPrizes.size(), 6u);
    // The first prize name is taken from the output's first prize-table byte.
    EXPECT_EQ(rec.cardPrizes[0], itemName(out.byte(items::kPrizeTable)));

    // Music: one number per stage header, each a stage tune; the last
    // number given to a header is the one the output holds.
    ASSERT_EQ(rec.music.size(), kStageHeaders.size());
    for (std::size_t i = 0; i < kStageHeaders.size(); ++i) {
        // stoi throws on text that is not a number, which fails the test.
        const int number = std::stoi(rec.music[i].value);
        EXPECT_TRUE(looks::isStageMusic(number)) << rec.music[i].name;
    }
    // A header can be given several numbers, so only the last entry is compared; the tune lives in
    // the low nibble of the header's music byte.
    EXPECT_EQ(rec.music.back().value,
              std::to_string(out.lowNibble(kStageHeaders.back().offset + looks::kMusicByteInHeader)));

    // Every step that ran is listed, in the order it ran.
    const auto plan = planSteps(42, allOptionsOn(3));
    ASSERT_EQ(rec.steps.size(), plan.size());
    for (std::size_t i = 0; i < plan.size(); ++i) {
        // The steps are compared by name against planSteps for the same seed and options.
        EXPECT_EQ(rec.steps[i].step, stepName(plan[i].step));
    }
    EXPECT_FALSE(rec.enemies.empty());
    EXPECT_FALSE(rec.levels.empty());
    // Six letters of the Princess, Bowser's and seven kings', each found in its pool.
    ASSERT_EQ(rec.letters.size(), 14u);
    for (const NamedValue& text : rec.letters) {
        // Each letter text must begin with "#".
        EXPECT_EQ(text.value.rfind("#", 0), 0u) << text.name << ": " << text.value;
    }
    // Every changed block is counted in exactly one group.
    ASSERT_FALSE(rec.itemBlocks.empty());
    for (const ListChange& stage : rec.itemBlocks) {
        int counted = 0;
        for (const KindCount& group : stage.into) {
            counted += group.count;
        }
        // The group counts for a stage must add up to the number of blocks changed there.
        EXPECT_EQ(counted, stage.changed) << stage.where;
    }
}

// Each level moved by the shuffle came from a spot of the input that held
// exactly the pointers the output's spot holds now.
TEST(GenerationRecord, NamesWhereEachMovedLevelCameFrom) {
    GameOptions options;
    // Only the three shuffles are on, with seed 7 on fixture 2.
    options.shuffleStages = options.shuffleForts = options.shuffleCastles = true;
    const Recorded r = generateRecorded(options, 7, 2);
    ASSERT_FALSE(r.output.empty());
    const RomImage in(r.input);
    const RomImage out(r.output);
    ASSERT_FALSE(r.record.levels.empty());
    for (const LevelMove& m : r.record.levels) {
        SCOPED_TRACE(m.now + " at World " + std::to_string(m.world) + ", entry " + std::to_string(m.entry));
        int w = 0;
        int e = 0;
        // cameFrom must yield both numbers, or this move stops here.
        ASSERT_EQ(std::sscanf(m.cameFrom.c_str(), "World %d, entry %d", &w, &e), 2);
        // The output spot holds the pointers the input held at the source spot.
        EXPECT_EQ(levelPointersAt(in, w, e), levelPointersAt(out, m.world, m.entry));
        EXPECT_EQ(m.now, levelName(in, w, e));
        // now names the level from its source spot, and was names what the input had at the
        // destination.
        EXPECT_EQ(m.was, levelName(in, m.world, m.entry));
    }
    // Steps that did not run leave their parts empty.
    EXPECT_TRUE(r.record.worldOrder.empty());
    EXPECT_TRUE(r.record.koopaKidHitPoints.empty());
    EXPECT_TRUE(r.record.cardLayout.empty());
    EXPECT_EQ(r.record.marioColour, "0x16");  // colour 0: red
}

TEST(GenerationRecord, ASecondGenerationStartsAFreshRecord) {
    const auto image = test_support::buildSyntheticImage(1);
    GenerationRecord record;
    BrimvaleGenerator generator;
    generator.setRecord(&record);
    ASSERT_TRUE(generator.randomizeImage(image, 5, "1", allOptionsOn()));
    const std::size_t moves = record.levels.size();
    ASSERT_TRUE(generator.randomizeImage(image, 5, "1", allOptionsOn()));
    // The same number of moves, not twice as many, shows the second run cleared the record instead
    // of appending.
    EXPECT_EQ(record.levels.size(), moves);
    EXPECT_EQ(record.steps.size(), planSteps(5, allOptionsOn()).size());
}

TEST(SpoilerLog, TextAndJsonCarryTheRecord) {
    const Recorded r = generateRecorded(allOptionsOn(3), 42);
    const std::string json = spoilerJson(r.record);
    EXPECT_TRUE(test_support::isWellFormedJson(json));
    for (const char* key :
         {"\"version\":1", "\"seed\":\"42\"", "\"flags\":\"JYHHB\"", "\"hash\":[", "\"crc32\":\"", "\"switches\":{",
          "\"worldOrder\":[", "\"koopaKidHitPoints\":[", "\"cardLayout\":[", "\"music\":[", "\"steps\":["}) {
        EXPECT_NE(json.find(key), std::string::npos) << key;
    }

    const std::string text = spoilerText(r.record);
    const auto hashLine =
        "  Hash          " + std::string(patches::kHashSymbolNames[static_cast<std::size_t>(r.record.hashSymbols[0])]);
    // find('\n') + 2 means the title line, then one empty line, then the hash line: if the title
    // ends at index 30, the hash line starts at 32.
    EXPECT_EQ(text.find(hashLine), text.find('\n') + 2) << text.substr(0, 200);
    EXPECT_NE(text.find("  Seed          42\n"), std::string::npos);
    EXPECT_NE(text.find("\nWorld 1\n"), std::string::npos);
    EXPECT_NE(text.find("  Koopa Kid HP  " + std::to_string(r.record.koopaKidHitPoints[0])), std::string::npos);
    // The synthetic image is not a known image, so the text carries that warning.
    EXPECT_NE(text.find("this image is not the US revision 1 cartridge"), std::string::npos);
}

TEST(SpoilerLog, AnEmptyRecordStillMakesWellFormedJson) {
    // A default record must still give well-formed JSON and some text.
    EXPECT_TRUE(test_support::isWellFormedJson(spoilerJson(GenerationRecord{})));
    EXPECT_FALSE(spoilerText(GenerationRecord{}).empty());
}

}  // namespace
}  // namespace brimvale
