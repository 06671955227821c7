/*
 * Checks that marksFromRecord turns a generation record and its output image into eight worlds of
 * map marks: each moved level labelled at the spot where it now stands with a note of where it
 * came from, map objects at their start spots, pipe pairs, notes for castle gifts, Koopa Kid
 * stomps, earthquakes and the way through each world. The records come from a hand-made level
 * shuffle, from full runs of the generator on synthetic images, and from an empty record. An image
 * whose tables cannot be read must still yield eight worlds, each with a note saying so.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "generator/brimvale_generator.h"
#include "core/world_tables.h"
#include "maps/record_marks.h"
#include "spoiler/game_names.h"
#include "spoiler/game_names_data.h"
#include "steps/overworld/map_hammer_bros.h"
#include "support/synthetic_image.h"
#include "support/in_memory.h"

namespace brimvale::maps {
namespace {

using Bytes = std::vector<std::uint8_t>;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Screen and column come from the high and low nibbles of one table byte, and the row from the
// high nibble of another.
MapSpot tableSpot(const RomImage& image, int world, int entry) {
    const WorldTable table = worldTable(image, world);
    return {image.highNibble(table.screenColumnAt(entry)), image.highNibble(table.rowTilesetAt(entry)),
            image.lowNibble(table.screenColumnAt(entry))};
}

// The first level mark at the same screen, row and column, or null when none is there.
const LevelMark* markAt(const MapMarks& marks, const MapSpot& spot) {
    const auto at = std::ranges::find_if(marks.levels, [&](const LevelMark& m) {
        return m.spot.screen == spot.screen && m.spot.row == spot.row && m.spot.column == spot.column;
    });
    return at != marks.levels.end() ? &*at : nullptr;
}

// A record whose input levels are World 1's documented ones, with the level
// shuffle having moved one stage onto another's spot and a lost level onto a
// third: the labels are the players' short names, the origins say where
// each came from, and the start the shuffle left alone gets no mark.
TEST(RecordMarks, LabelsEachSpotWithTheLevelItHoldsNow) {
    GenerationRecord record;
    std::vector<int> stages;
    int path = -1;
    // Input levels are pushed in table order, so their index is the table entry, which the count
    // check below confirms.
    for (const LevelSpotName& s : kLevelSpotNames) {
        if (s.world == 1) {
            record.inputLevels[0].push_back({s.tileset, s.enemyPointer, s.layoutPointer});
            if (s.kind == "stage") stages.push_back(s.entry);
            // Only the first start entry found is kept.
            if (s.kind == "start" && path < 0) path = s.entry;
        }
    }
    ASSERT_GE(stages.size(), 3u);
    ASSERT_GE(path, 0);
    const Bytes bytes = test_support::buildSyntheticImage(1);
    const RomImage image(bytes);
    ASSERT_EQ(worldTable(image, 1).count, static_cast<int>(record.inputLevels[0].size()));
    record.input = readInputGame(image);
    levels::LevelSetDecisions set;
    set.firstTile = 0x03;
    // By the checks below, the first placement puts stages[1]'s level on stages[0]'s spot, and the
    // second puts lost level 4 on stages[1]'s spot.
    set.placements = {{{1, stages[0]}, {1, stages[1]}, 0}, {{1, stages[1]}, {1, stages[0]}, 4}};
    record.steps.emplace_back(levels::LevelShuffleDecisions{{}, {set}});

    const std::vector<MapMarks> marks = marksFromRecord(record, image);
    // One set of marks a world, even when only World 1 has decisions.
    ASSERT_EQ(marks.size(), 8u);
    // A level's name as the player knows it, from World 1's table entry and the level read for it.
    const auto name = [&](int entry) {
        return levelName(1, entry, record.inputLevels[0][static_cast<std::size_t>(entry)]);
    };

    const LevelMark* moved = markAt(marks[0], tableSpot(image, 1, stages[0]));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->label, name(stages[1]));
    EXPECT_TRUE(contains(moved->origin, "from World 1, entry " + std::to_string(stages[1]))) << moved->origin;
    EXPECT_TRUE(contains(moved->origin, "held " + name(stages[0]))) << moved->origin;

    const LevelMark* lost = markAt(marks[0], tableSpot(image, 1, stages[1]));
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->label, "Lost 4");
    EXPECT_TRUE(contains(lost->origin, "from the lost levels")) << lost->origin;

    const LevelMark* still = markAt(marks[0], tableSpot(image, 1, stages[2]));
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->label, name(stages[2]));
    EXPECT_TRUE(contains(still->origin, "not moved")) << still->origin;

    // The start was never shuffled, so no mark may carry its own name at its spot.
    const MapSpot pathSpot = tableSpot(image, 1, path);
    EXPECT_EQ(std::ranges::count_if(marks[0].levels,
                                    [&](const LevelMark& m) {
                                        return m.spot.screen == pathSpot.screen && m.spot.row == pathSpot.row &&
                                               m.spot.column == pathSpot.column && m.label == name(path);
                                    }),
              0);
}

// A whole generation of a synthetic image: every level the shuffle moved is
// marked where the output's table puts it, the map objects stand at their
// start spots with the kinds the map Bros step gave them, every pipe pair is
// there, and the notes carry the castle's gift and the Koopa Kid.
TEST(RecordMarks, AGenerationsDecisionsLandOnItsOwnMaps) {
    GameOptions options;
    options.shuffleStages = options.shuffleForts = options.shuffleCastles = true;
    options.randomHammerBros = options.shuffleCastleItems = options.randomKoopaKidHP = options.koopaQuake = true;
    options.pipeSwap = options.lostLevels = options.nGamePrizes = true;
    GenerationRecord record;
    BrimvaleGenerator generator;
    // The record must be attached before the run, so the generator writes its decisions into it.
    generator.setRecord(&record);
    const Bytes input = test_support::buildSyntheticImage(1);
    const auto output = test_support::randomize(generator, input, 42, "JYHHB", options);
    ASSERT_TRUE(output) << generator.lastError();
    const RomImage image(*output);

    const std::vector<MapMarks> marks = marksFromRecord(record, image);
    const std::vector<LevelMove> moves = levelMoves(record);
    ASSERT_FALSE(moves.empty());
    for (const LevelMove& m : moves) {
        // Marks are indexed from 0 while worlds count from 1, and the spot comes from the output's
        // table, not the input's.
        const LevelMark* mark =
            markAt(marks[static_cast<std::size_t>(m.spot.world - 1)], tableSpot(image, m.spot.world, m.spot.entry));
        ASSERT_NE(mark, nullptr) << "World " << m.spot.world << ", entry " << m.spot.entry;
        EXPECT_TRUE(contains(mark->origin, m.origin.lostLevel != 0
                                               ? std::string("lost levels")
                                               : "from World " + std::to_string(m.origin.from.world) + ", entry " +
                                                     std::to_string(m.origin.from.entry)))
            << mark->origin;
    }

    const auto* mapBros = decisionsIn<overworld::MapBrosDecisions>(record);
    ASSERT_TRUE(mapBros && !mapBros->objects.empty());
    for (const auto& change : mapBros->objects) {
        // Each world has kMapObjectSlots entries in each object array; world 2, slot 3 is entry
        // kMapObjectSlots + 3.
        const std::int64_t at = overworld::kMapObjectSlots * (change.world - 1) + change.slot;
        // Pixel coordinates become tiles by dividing by 16: an X byte of 0x50 is column 5.
        const MapSpot start{image.byte(kMapObjectScreen + at), image.byte(kMapObjectY + at) / 16,
                            image.byte(kMapObjectX + at) / 16};
        const auto& objects = marks[static_cast<std::size_t>(change.world - 1)].objects;
        const std::string kind = mapObjectKindText(change.now);
        EXPECT_TRUE(std::ranges::any_of(objects,
                                        [&](const ObjectMark& o) {
                                            return o.start.screen == start.screen && o.start.row == start.row &&
                                                   o.start.column == start.column && o.kind == kind;
                                        }))
            << "World " << change.world << ", slot " << change.slot;
    }

    const auto* pipes = decisionsIn<overworld::PipeDecisions>(record);
    ASSERT_TRUE(pipes);
    for (const auto& world : pipes->worlds) {
        // Every pipe pair the step chose for a world must be drawn on that world's map.
        EXPECT_EQ(marks[static_cast<std::size_t>(world.world - 1)].pipes.size(), world.pairs.size()) << world.world;
    }
    const auto* gifts = decisionsIn<items::CastleItemDecisions>(record);
    const auto* stomps = decisionsIn<enemies::KoopaKidHpDecisions>(record);
    const auto* earthquakes = decisionsIn<enemies::EarthquakeDecisions>(record);
    ASSERT_TRUE(gifts && stomps && earthquakes);
    // Worlds 1 to 7 each have a gift and a Koopa Kid to note; World 8's notes are not checked
    // here.
    for (int w = 1; w <= 7; ++w) {
        const auto& notes = marks[static_cast<std::size_t>(w - 1)].notes;
        const auto noted = [&](const std::string& part) {
            return std::ranges::any_of(notes, [&](const std::string& n) { return contains(n, part); });
        };
        EXPECT_TRUE(noted("Princess's gift: " + itemName(gifts->gifts[static_cast<std::size_t>(w - 1)])));
        const int kid = stomps->stomps[static_cast<std::size_t>(w - 1)];
        // One stomp is written in the singular, any other count in the plural.
        EXPECT_TRUE(noted("Koopa Kid: " + std::to_string(kid) + (kid == 1 ? " stomp" : " stomps")));
        // An earthquake note must appear exactly for the worlds the earthquake step lists.
        EXPECT_EQ(noted("earthquake"), std::ranges::count(earthquakes->worlds, w) > 0) << w;
    }

    // The page from it: eight worlds, the text spoiler, and the output image as it was.
    const std::string html = spoilerHtmlFor(record, image, generator.inputIdentity());
    EXPECT_TRUE(contains(html, "Brimvale Randomizer spoiler log"));
    EXPECT_TRUE(contains(html, moves.front().origin.lostLevel != 0 ? "Lost " : "from World "));
    // Building the page must leave the image's bytes as the generator produced them.
    EXPECT_EQ(image.data(), *output);
}

// A record whose input tables could not be read still gives eight worlds
// of marks, with a note saying what is not marked.
// Each world's map carries the way through the record holds (read from the
// output), or a note of why there is none; a record of no game made, neither.
TEST(RecordMarks, EachMapCarriesTheWayThroughOrWhyThereIsNone) {
    GenerationRecord record;
    BrimvaleGenerator generator;
    generator.setRecord(&record);
    const auto output = test_support::randomize(generator, test_support::buildWalkableSyntheticImage(1), 42, "JYHGV",
                                                allOptionsOn());
    // A walkable image is used so that the record holds a route for every world.
    ASSERT_TRUE(output && record.routes) << generator.lastError();
    const std::vector<MapMarks> marks = marksFromRecord(record, RomImage(*output));
    int drawn = 0;
    for (std::size_t w = 0; w < 8; ++w) {
        const overworld::WorldRoute& route = (*record.routes)[w];
        const auto note = std::ranges::find_if(marks[w].notes, [](const std::string& n) { return n.starts_with("Way through: "); });
        ASSERT_NE(note, marks[w].notes.end()) << "World " << w + 1;
        // A route is drawn only for a finishable world; otherwise the note carries the reason
        // instead.
        ASSERT_EQ(marks[w].route.has_value(), route.finishable) << "World " << w + 1;
        if (!route.finishable) {
            EXPECT_EQ(*note, "Way through: not found on this image: " + route.why);
            continue;
        }
        ++drawn;
        EXPECT_EQ(marks[w].route->walked, route.walked);
        EXPECT_EQ(marks[w].route->cleared, route.cleared);
        EXPECT_TRUE(note->starts_with("Way through: " + marks[w].route->text)) << *note;
    }
    EXPECT_GT(drawn, 0);
    // With no routes in the record, no map gets a route or any note about one.
    for (const MapMarks& none : marksFromRecord(GenerationRecord{}, RomImage(*output))) {
        EXPECT_FALSE(none.route);
        EXPECT_TRUE(std::ranges::none_of(none.notes, [](const std::string& n) { return n.starts_with("Way through"); }));
    }
}

TEST(RecordMarks, AnImageWithoutTablesIsSaidNotThrown) {
    GenerationRecord record;
    record.steps.emplace_back(items::CastleItemDecisions{});
    // A short image of zero bytes has no readable tables; marksFromRecord must report that in
    // notes rather than throw.
    const std::vector<MapMarks> marks = marksFromRecord(record, RomImage(Bytes(0x100, 0)));
    ASSERT_EQ(marks.size(), 8u);
    for (const MapMarks& m : marks) {
        EXPECT_TRUE(m.levels.empty());
        EXPECT_TRUE(m.objects.empty());
        EXPECT_TRUE(std::ranges::any_of(
            m.notes, [](const std::string& n) { return contains(n, "level table cannot be read"); }));
    }
    // The page still reaches World 8, so all eight maps are written even with nothing to mark.
    EXPECT_TRUE(contains(spoilerHtmlFor(record, RomImage(Bytes(0x100, 0)), ImageIdentity{}), "World 8"));
}

}  // namespace
}  // namespace brimvale::maps
