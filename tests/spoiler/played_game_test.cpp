/*
 * Checks that the played game folded from a generation record matches the output image and the
 * spoiler files made from that record. `generate` runs one generation on a synthetic image with a
 * caller's record attached and keeps both the record and the output bytes. `optionSets` gives
 * option sets that vary warpless and the item steps that run before it. The first test reads each
 * value the played game names back from the output by its offset, and traces each level's expected
 * pointers to where it came from. The second test checks that the text, the JSON and the map marks
 * describe every map object and item place as the output holds it.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/map_spot.h"
#include "core/world_tables.h"
#include "generator/brimvale_generator.h"
#include "maps/record_marks.h"
#include "spoiler/game_names.h"
#include "spoiler/spoiler_log.h"
#include "steps/enemies/koopa_kids.h"
#include "steps/items/card_game.h"
#include "steps/items/item_codes.h"
#include "steps/items/item_places.h"
#include "steps/levels/autoscroll_patches.h"
#include "steps/looks/stage_music.h"
#include "support/synthetic_image.h"
#include "support/in_memory.h"

namespace brimvale {
namespace {

// Pairs the record the generator filled with the output bytes. The output stays empty when
// generation fails, and callers stop on that with `ASSERT_FALSE(g.output.empty())`.
struct Generated {
    GenerationRecord record;
    std::vector<std::uint8_t> output;
};

// The record is attached before `randomize`, so every step's decisions land in `g.record`. A
// failure is only reported with `EXPECT_TRUE`, so the empty output still reaches the caller.
Generated generate(const GameOptions& options, std::int64_t seed, std::uint32_t fixture) {
    Generated g;
    BrimvaleGenerator generator;
    generator.setRecord(&g.record);
    auto output = test_support::randomize(generator, test_support::buildSyntheticImage(fixture), seed, "JYHGV", options);
    EXPECT_TRUE(output) << generator.lastError();
    if (output) {
        g.output = std::move(*output);
    }
    return g;
}

// Clears one bool switch of a copy through a pointer-to-member. For example,
// `without(allOptionsOn(3), &GameOptions::warpless)` gives every switch but warpless.
GameOptions without(GameOptions options, bool GameOptions::*off) {
    options.*off = false;
    return options;
}

// The option sets the checks below run over: warpless on and off, with and
// without the steps that place items before it.
std::vector<std::pair<std::string, GameOptions>> optionSets() {
    // Only the Hammer Bros items, castle items and warpless switches are on, so warpless runs
    // after just the steps that place items.
    GameOptions itemsOnly;
    itemsOnly.shuffleHammerItems = itemsOnly.shuffleCastleItems = itemsOnly.warpless = true;
    GameOptions mapBrosOnly;
    mapBrosOnly.randomHammerBros = true;
    return {{"every switch", allOptionsOn(3)},
            {"every switch but warpless", without(allOptionsOn(3), &GameOptions::warpless)},
            {"Tournament", optionsWith(kPresets[0].switches)},
            {"chests, gifts and warpless", itemsOnly},
            {"map Bros alone", mapBrosOnly},
            {"nothing", GameOptions{}}};
}

// Every item place, map object kind, card, Koopa Kid, stage music and level
// the played game names holds, in the output image, the value the game says,
// over many seeds and option sets; the whistles warpless took out are gone.
TEST(PlayedGame, EveryValueItNamesIsTheOutputsByte) {
    // A number with no known pointers gives default `LevelPointers` instead of throwing, so the
    // comparison below fails visibly.
    const auto lostPointers = [](int number) { return lostLevelPointers(number).value_or(LevelPointers{}); };
    for (const auto& [name, options] : optionSets()) {
        for (std::int64_t seed = 100; seed < 112; ++seed) {
            // The fixture cycles with the seed: seed 100 uses fixture 2, seed 101 uses fixture 3,
            // and seed 102 uses fixture 1.
            const std::uint32_t fixture = 1 + static_cast<std::uint32_t>(seed % 3);
            const Generated g = generate(options, seed, fixture);
            ASSERT_FALSE(g.output.empty());
            const RomImage out(g.output);
            // This rebuilds the same synthetic input the generation used, so a level's origin can
            // be looked up in the input's own tables.
            const RomImage in(test_support::buildSyntheticImage(fixture));
            const PlayedGame game = playedGame(g.record);
            const std::string where = name + ", seed " + std::to_string(seed);

            // These are pointers into `game`'s vectors, and they stay valid for this iteration.
            // Every kind of item place goes into one list so a single loop checks the byte at each
            // offset.
            std::vector<const ItemAt*> places;
            for (const auto& world : game.mapObjects) {
                for (const MapObjectAt& object : world) {
                    EXPECT_EQ(out.byte(object.kindOffset), object.kind) << where << ", " << object.kindOffset;
                    // (World 8's slots past the item table hold other data of the
                    // synthetic image, which the fixed patches may write.)
                    if (object.chest.offset < items::kHammerBrosItemTable + items::kHammerBrosItemCount) {
                        // Only slots whose chest lies inside the Hammer Bros item table are
                        // compared byte for byte.
                        places.push_back(&object.chest);
                    }
                }
            }
            for (const ItemAt& chest : game.stageChests) {
                places.push_back(&chest);
            }
            for (const ItemAt& whistle : game.whistlePlaces) {
                places.push_back(&whistle);
            }
            for (const ItemAt& gift : game.princessGifts) {
                places.push_back(&gift);
            }
            for (const ItemAt& prize : game.cardPrizes) {
                places.push_back(&prize);
            }
            for (const ItemAt* place : places) {
                EXPECT_EQ(out.byte(place->offset), place->item) << where << ", " << place->offset;
                // With warpless on, only offsets below `items::kPrizeTable` must be free of the
                // Warp Whistle. Places at or past that offset are not held to this.
                if (options.warpless && place->offset < items::kPrizeTable) {
                    EXPECT_NE(place->item, items::kWarpWhistle) << where << ", " << place->offset;
                }
            }
            for (const ItemAt& whistle : game.whistlePlaces) {
                // With warpless on, each whistle place was last written by `makeWarpless`. Without
                // it, `SetBy()` means the input's byte stands.
                EXPECT_EQ(whistle.by, options.warpless ? SetBy(Step::makeWarpless) : SetBy()) << where;
            }
            for (std::size_t k = 0; k < game.cardFaces.size(); ++k) {
                // Card face k sits at `kCardLayout + k`.
                EXPECT_EQ(out.byte(items::kCardLayout + static_cast<std::int64_t>(k)), game.cardFaces[k]) << where;
            }
            for (std::size_t k = 0; k < game.koopaKids.size(); ++k) {
                // Only Koopa Kids whose stomps some step set are checked against the HP table.
                if (game.koopaKids[k].stompsBy) {
                    EXPECT_EQ(out.byte(enemies::kHpTable + static_cast<std::int64_t>(k)), game.koopaKids[k].stomps);
                }
            }
            // The music list is empty exactly when the music switch is off.
            EXPECT_EQ(game.music.empty(), !options.musicChange) << where;
            for (const StageMusicAt& music : game.music) {
                // The music code is the low nibble of the header byte at `kMusicByteInHeader`.
                EXPECT_EQ(out.lowNibble(music.header + looks::kMusicByteInHeader), music.music) << where;
            }
            for (std::size_t w = 0; w < game.levels.size(); ++w) {
                const int world = static_cast<int>(w + 1);
                // The fold must list as many levels as the output's world table holds, or entry e
                // would not match the table's entry e.
                ASSERT_EQ(game.levels[w].size(), static_cast<std::size_t>(worldTable(out, world).count));
                for (std::size_t e = 0; e < game.levels[w].size(); ++e) {
                    const LevelAt& at = game.levels[w][e];
                    // A castle spot given its world's airship holds the airship's pointers.
                    const levels::AirshipPointers* ship =
                        at.origin.airship != 0 ? &levels::kAirships[static_cast<std::size_t>(at.origin.airship - 1)]
                                               : nullptr;
                    // The expected pointers are chosen in order: a step's own setting, then the
                    // world's airship (with tileset 10), then a lost level's pointers, and
                    // otherwise the input's pointers at the origin's world and entry.
                    const LevelPointers expected =
                        at.setUp ? *at.setUp
                        : ship   ? LevelPointers{10, static_cast<std::uint16_t>(ship->enemyLow | ship->enemyHigh << 8),
                                               static_cast<std::uint16_t>(ship->layoutLow | ship->layoutHigh << 8)}
                        : at.origin.lostLevel != 0 ? lostPointers(at.origin.lostLevel)
                                                   : levelPointersAt(in, at.origin.from.world, at.origin.from.entry);
                    // A pipe's level moves without its tileset, which stays with the spot.
                    const LevelPointers now = levelPointersAt(out, world, static_cast<int>(e));
                    // Enemy and layout pointers are compared as a pair, so one message shows both.
                    EXPECT_EQ(std::pair(now.enemyPointer, now.layoutPointer),
                              std::pair(expected.enemyPointer, expected.layoutPointer))
                        << where << ", World " << world << ", entry " << e;
                    // The tileset check is skipped for levels the pipe step moved, since their
                    // tileset stays with the spot.
                    if (at.by != Step::randomizeOverworldPipes) {
                        EXPECT_EQ(now.tileset, expected.tileset) << where << ", World " << world << ", entry " << e;
                    }
                    const WorldTable table = worldTable(out, world);
                    // The screen is the high nibble of the screen/column byte, the row is the high
                    // nibble of the row/tileset byte, and the column is the low nibble of the
                    // screen/column byte.
                    EXPECT_EQ(at.spot, (MapSpot{out.highNibble(table.screenColumnAt(static_cast<int>(e))),
                                                out.highNibble(table.rowTilesetAt(static_cast<int>(e))),
                                                out.lowNibble(table.screenColumnAt(static_cast<int>(e)))}));
                }
            }
        }
    }
}

// A newline is needed on both sides, so only a whole line matches. A line at the very start or end
// of the text without a surrounding newline is never found.
bool hasLine(const std::string& text, const std::string& line) { return text.find("\n" + line + "\n") != std::string::npos; }

// The text, the JSON and the map marks tell every item place and map object
// alike, and as the output holds it, warpless or not.
TEST(PlayedGame, TextJsonAndMapsAgreeWithTheOutput) {
    // Each seed runs with warpless on and with it off, so the files are checked whether or not
    // whistles were removed.
    for (const GameOptions& options : {allOptionsOn(3), without(allOptionsOn(3), &GameOptions::warpless)}) {
        for (const std::int64_t seed : {424242, 7, 1000}) {
            const Generated g = generate(options, seed, 1);
            const RomImage out(g.output);
            const PlayedGame game = playedGame(g.record);
            const std::string text = spoilerText(g.record);
            const auto doc = nlohmann::json::parse(spoilerJson(g.record));
            const std::vector<maps::MapMarks> marks = maps::marksFromRecord(g.record, out);

            for (const auto& world : game.mapObjects) {
                for (const MapObjectAt& object : world) {
                    // Slots of kind 0 are not looked for in the text, the marks or the JSON.
                    if (object.kind == 0) {
                        continue;
                    }
                    // The item and the kind are read from the output, not from the fold, so the
                    // files are held to the bytes.
                    const std::uint8_t item = out.byte(object.chest.offset);
                    const std::string kind = mapObjectKindText(out.byte(object.kindOffset));
                    const MapSpot start{object.screen, object.row, object.column};
                    const std::string told = kind + " (" + mapSpotText(start) + ")";
                    // The expected line is four spaces, the kind, the start spot in parentheses,
                    // and ": item" only when the chest is not empty.
                    EXPECT_TRUE(hasLine(text, "    " + told + (item != 0 ? ": " + itemName(item) : "")))
                        << seed << ": " << told;
                    const auto& objects = marks[static_cast<std::size_t>(object.world - 1)].objects;
                    // Some mark must share the start, the kind and the item name. An empty chest's
                    // mark has an empty item name.
                    EXPECT_TRUE(std::ranges::any_of(objects, [&](const maps::ObjectMark& m) {
                        return m.start == start && m.kind == kind && m.item == (item != 0 ? itemName(item) : "");
                    })) << seed << ": " << told;
                    bool inJson = false;
                    // The JSON passes if any entry of the world's map objects has the same slot,
                    // kind code, kind name and item code.
                    for (const auto& o : doc["game"]["worlds"][static_cast<std::size_t>(object.world - 1)]["mapObjects"]) {
                        inJson = inJson || (o["slot"] == object.slot && o["kind"]["code"] == out.byte(object.kindOffset) &&
                                            o["kind"]["name"] == kind && o["item"]["item"] == item);
                    }
                    EXPECT_TRUE(inJson) << seed << ": " << told;
                }
            }
            // Every item place of the JSON holds what the output holds, under
            // its name; the six places outside the map objects are in the text
            // by their names.
            std::map<std::int64_t, int> seen;
            // `seen` counts how many times each offset appears in the JSON's items, so a repeated
            // place shows as a count above 1 below.
            for (const auto& place : doc["game"]["items"]) {
                const auto offset = place["offset"].get<std::int64_t>();
                ++seen[offset];
                EXPECT_EQ(place["item"], out.byte(offset)) << offset;
                EXPECT_EQ(place["name"], itemName(out.byte(offset))) << offset;
                EXPECT_TRUE(place["where"].is_string());
            }
            std::vector<ItemAt> named(game.stageChests.begin(), game.stageChests.end());
            named.insert(named.end(), game.whistlePlaces.begin(), game.whistlePlaces.end());
            for (const ItemAt& place : named) {
                // Each stage chest and whistle place must appear in the JSON exactly once.
                EXPECT_EQ(seen[place.offset], 1) << place.offset;
                const std::string name(itemPlaceName(place.offset).value());
                // The text row is two spaces, the place's name, then two spaces before the padded
                // value.
                EXPECT_NE(text.find("\n  " + name + "  "), std::string::npos) << name;
                const std::size_t row = text.find("\n  " + name + "  ");
                // The search starts at `row + 1` to skip the row's own leading newline.
                const std::size_t end = text.find('\n', row + 1);
                // The row must end with the name of the item the output holds at that place.
                EXPECT_TRUE(text.substr(row, end - row).ends_with("  " + itemName(out.byte(place.offset)))) << name;
            }
            for (std::size_t w = 0; w < game.princessGifts.size(); ++w) {
                const std::string gift = itemName(out.byte(game.princessGifts[w].offset));
                EXPECT_EQ(seen[game.princessGifts[w].offset], 1);
                EXPECT_TRUE(std::ranges::find(marks[w].notes, "Princess's gift: " + gift) != marks[w].notes.end());
                // A world's section runs from its "World N" heading to the next blank line.
                const std::size_t section = text.find("\nWorld " + std::to_string(w + 1) + "\n");
                const std::size_t next = text.find("\n\n", section + 1);
                const std::string worldText = text.substr(section, next - section);
                EXPECT_NE(worldText.find("Princess's gift"), std::string::npos);
                // The gift's item name must end a line within that world's section.
                EXPECT_TRUE(worldText.find("  " + gift + "\n") != std::string::npos) << w << worldText;
            }
        }
    }
}

}  // namespace
}  // namespace brimvale
