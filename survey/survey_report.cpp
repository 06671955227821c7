// The survey told: as JSON for tools, as a short text for people, and as one
// self-contained HTML report with the world maps shaded by where an item is.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <type_traits>

#include "core/image_identity.h"
#include "core/rom_image.h"
#include "core/xml_text.h"
#include "maps/map_facts.h"
#include "maps/map_labels.h"
#include "maps/map_svg.h"
#include "maps/world_map.h"
#include "spoiler/game_names.h"
#include "steps/decision_story.h"
#include "steps/items/item_places.h"
#include "survey/survey.h"

namespace brimvale::survey {

namespace {

using Json = nlohmann::ordered_json;

// The version of the survey's JSON document; raised whenever a key changes
// its meaning or goes away.
constexpr int kSurveyJsonVersion = 2;

// The items racers ask about first, in that order, then the rest of the inventory.
constexpr std::array<std::uint8_t, 13> kItemChoices{12, 8, 11, 10, 7, 6, 5, 4, 9, 13, 3, 2, 1};
// The ones the printed summary tells.
constexpr std::size_t kSummaryItems = 6;

// Formats part as a share of whole with one decimal, e.g. 1 of 3 gives 33.333… and so "33.3". A
// whole of zero (an empty survey) gives "0.0" instead of dividing by zero, so every table still
// prints a number.
std::string percent(std::int64_t part, std::int64_t whole) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0);
    return text;
}

// The mean of sum over games with two decimals, e.g. 5 copies over 4 games gives "1.25". Zero
// games gives "0.00", which lets the copies-per-game columns stay filled for an empty survey.
std::string average(std::int64_t sum, std::int64_t games) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", games > 0 ? static_cast<double>(sum) / static_cast<double>(games) : 0.0);
    return text;
}

// Every item place of the survey: its name, kind, world (0: none) and tally.
struct Place {
    // Shown as the place's label in the JSON, the CSV, the places table and the comparison. Places
    // are told apart by it, so two places must not share a name.
    std::string name;
    // Every caller gives a string literal here ("mapObject", "gift", "stageChest", "whistlePlace",
    // "cardPrize"), so the view never dangles. These words are written into the JSON's "kind" key
    // as they stand.
    std::string_view kind;
    // 1 to 8 for map objects, 1 to 7 for the Princess's gifts, and 0 for stage chests, Warp
    // Whistle places and card prizes. The JSON writes 0 as null and the CSV as an empty world
    // column.
    int world = 0;
    // Points into the SurveyCounts the list was built from. A Place owns nothing, so a list of
    // them is good only while that counts object lives. Every caller here keeps both in one
    // function.
    const Tally* tally = nullptr;
    const TallyExamples* examples = nullptr;
};

// Lists the places in a fixed order: each world's map objects by slot, then the seven gifts, the
// four stage chests, the two Warp Whistle places and the six card faces, which is 19 places after
// the map objects. The JSON's places, the CSV's per-place lines and the tie order of the places
// table all follow this order. exampleSeeds walks this list to gather item examples.
std::vector<Place> itemPlaces(const SurveyCounts& counts) {
    std::vector<Place> places;
    for (std::size_t w = 0; w < counts.objectItems.size(); ++w) {
        // Slot and start give the place's name because they stay the same in every game. For
        // example, World 3, slot 2 reads "World 3, map object (slot 2, …)" with its start spot's
        // text.
        for (std::size_t s = 0; s < counts.objectItems[w].size(); ++s) {
            // Numbered as the spoiler numbers it ("World 3, Sledge Bro (slot 2)"):
            // the kind differs from game to game, the slot and start do not.
            places.push_back({"World " + std::to_string(w + 1) + ", map object (slot " + std::to_string(s) + ", " +
                                  mapSpotText(counts.objectStarts[w][s]) + ")",
                              "mapObject", static_cast<int>(w + 1), &counts.objectItems[w][s],
                              &counts.objectItemExamples[w][s]});
        }
    }
    // Gift index w is World w+1, so the seven tallies cover Worlds 1 to 7.
    for (std::size_t w = 0; w < counts.giftItems.size(); ++w) {
        places.push_back({"World " + std::to_string(w + 1) + " Princess's gift", "gift", static_cast<int>(w + 1),
                          &counts.giftItems[w], &counts.giftExamples[w]});
    }
    // Places whose file offset itemPlaceName does not know are named "item byte <offset>". Every
    // place therefore still gets a label, and two unknown places stay apart by their offsets.
    const auto named = [](std::int64_t offset) {
        const auto name = itemPlaceName(offset);
        return name ? std::string(*name) : "item byte " + std::to_string(offset);
    };
    // Loops over the counts' four tallies and reads items::kStageChests at the same index. That
    // table must list the chests in the order the tallies were filled.
    for (std::size_t i = 0; i < counts.stageChestItems.size(); ++i) {
        places.push_back({named(items::kStageChests[i]), "stageChest", 0, &counts.stageChestItems[i],
                          &counts.stageChestExamples[i]});
    }
    // Warp Whistle places are named the same way from items::kWhistleSpots, index for index with
    // the two tallies.
    for (std::size_t i = 0; i < counts.whistleItems.size(); ++i) {
        places.push_back(
            {named(items::kWhistleSpots[i]), "whistlePlace", 0, &counts.whistleItems[i], &counts.whistleExamples[i]});
    }
    // Card face i (0 to 5) is named by cardFaceName, in the order of the six prize tallies.
    for (std::size_t i = 0; i < counts.cardPrizes.size(); ++i) {
        places.push_back({"card game: " + cardFaceName(static_cast<int>(i)), "cardPrize", 0, &counts.cardPrizes[i],
                          &counts.cardPrizeExamples[i]});
    }
    return places;
}

// --- examples: the first games of a line --------------------------------------

std::span<const std::int64_t> seedsOf(const TallyExamples& examples, int value) {
    // The tally value is narrowed to a byte because TallyExamples is keyed by byte; callers pass
    // codes 1 to 255. A value with no examples gives an empty span, so the JSON writes [] and the
    // HTML an empty cell. The span views the ExampleSeeds inside the map and lasts only as long as
    // the counts do.
    const auto found = examples.find(static_cast<std::uint8_t>(value));
    return found == examples.end() ? std::span<const std::int64_t>() : found->second.seeds();
}

// The same lookup for a level spot, by origin triple. An origin held with no recorded examples
// gives an empty span.
std::span<const std::int64_t> seedsOf(const SpotCounts& spot, const std::array<int, 3>& origin) {
    const auto found = spot.originExamples.find(origin);
    return found == spot.originExamples.end() ? std::span<const std::int64_t>() : found->second.seeds();
}

// As text, as the JSON writes every seed.
Json seedsJson(std::span<const std::int64_t> seeds) {
    // Keeps the stored order of the seeds, which ExampleSeeds holds smallest first, and writes
    // each one in decimal.
    Json list = Json::array();
    for (const std::int64_t seed : seeds) list.push_back(std::to_string(seed));
    return list;
}

// The names of the input's levels: by spot, and by the stage header each owns.
class InputNames {
public:
    // Builds the stage-header-to-name table from the first game's input: every entry of each
    // world's level table, then the nine lost levels. This lets the music counts, which are keyed
    // by header file offset, be named. emplace keeps the first name for a header, so when a lost
    // level shares a header with a world entry, the world entry's name wins.
    explicit InputNames(const SurveyCounts& counts) : counts_(counts) {
        for (std::size_t w = 0; w < counts.inputLevels.size(); ++w) {
            for (std::size_t e = 0; e < counts.inputLevels[w].size(); ++e) {
                const LevelPointers& level = counts.inputLevels[w][e];
                const std::string name = levelName(static_cast<int>(w + 1), static_cast<int>(e), level);
                // An entry whose layout gives no file offset gets no stage name; stage() later
                // falls back to the bare offset.
                if (const auto header = layoutFileOffset(level.tileset, level.layoutPointer)) {
                    stages_.emplace(*header, name);
                }
            }
        }
        // Lost levels are numbered 1 to 9; a number without pointers is skipped.
        for (int number = 1; number <= 9; ++number) {
            if (const auto lost = lostLevelPointers(number)) {
                if (const auto header = layoutFileOffset(lost->tileset, lost->layoutPointer)) {
                    stages_.emplace(*header, lostLevelName(number, *lost));
                }
            }
        }
    }

    // world must be 1 to 8, since it indexes inputLevels without a check. An entry outside that
    // world's table, such as -1 or one past the end, is named "World 3, entry 12" instead of
    // reading past the vector.
    std::string spot(int world, int entry) const {
        const auto& levels = counts_.inputLevels[static_cast<std::size_t>(world - 1)];
        if (entry < 0 || static_cast<std::size_t>(entry) >= levels.size()) {
            return "World " + std::to_string(world) + ", entry " + std::to_string(entry);
        }
        return levelName(world, entry, levels[static_cast<std::size_t>(entry)]);
    }

    // Reads the origin triple {world, entry, lost number}. For example, {3, kAirshipEntry, 0}
    // gives "3-Airship", {0, 0, 4} names lost level 4 (or "Lost 4" without pointers), and {2, 5,
    // 0} is the name of World 2's entry 5. The airship test comes first, so an airship triple is
    // never read as a table entry.
    std::string origin(const std::array<int, 3>& origin) const {
        if (origin[1] == kAirshipEntry) {
            return std::to_string(origin[0]) + "-Airship";
        }
        if (origin[2] != 0) {
            const auto lost = lostLevelPointers(origin[2]);
            return lost ? lostLevelName(origin[2], *lost) : "Lost " + std::to_string(origin[2]);
        }
        return spot(origin[0], origin[1]);
    }

    // A header that no input level owns reads as "stage header <offset>", so every music line
    // still has a label.
    std::string stage(std::int64_t header) const {
        const auto found = stages_.find(header);
        return found != stages_.end() ? found->second : "stage header " + std::to_string(header);
    }

private:
    // A reference to the counts. An InputNames must not outlive them; every use here is local to
    // one function.
    const SurveyCounts& counts_;
    // Kept ordered by file offset; only lookups use it.
    std::map<std::int64_t, std::string> stages_;
};

// One object per non-zero value, in ascending value order. Value 0 is included when it is
// non-zero, which the anchor's "its own" entry needs. The key is named by the caller ("code",
// "kind"). For example, tally[12] = 40 gives {"code":12,"name":…,"games":40}.
Json tallyJson(const Tally& tally, const std::function<std::string(int)>& name, const char* key) {
    Json list = Json::array();
    for (std::size_t v = 0; v < tally.size(); ++v) {
        if (tally[v] != 0) list.push_back({{key, v}, {"name", name(static_cast<int>(v))}, {"games", tally[v]}});
    }
    return list;
}

template <class Key>
Json histogramJson(const std::map<Key, std::int64_t>& histogram, const char* key) {
    Json list = Json::array();
    for (const auto& [value, games] : histogram) list.push_back({{key, value}, {"games", games}});
    return list;
}

// Where each level of the games ended up: its origin (as SpotCounts keys
// it) -> (world, entry) of each spot that held it -> games, in key order.
using LevelEnds = std::map<std::array<int, 3>, std::map<std::pair<int, int>, std::int64_t>>;

// Turns the per-spot origin counts inside out, from spot → origin → games into origin → spot →
// games. For example, World 2's entry 5 holding origin {1, 3, 0} in 40 games sets
// ends[{1,3,0}][{2,5}] = 40. The world is 1-based and the entry is the table index, ready for
// InputNames::spot.
LevelEnds levelEnds(const SurveyCounts& counts) {
    LevelEnds ends;
    for (std::size_t w = 0; w < counts.levels.size(); ++w) {
        for (std::size_t e = 0; e < counts.levels[w].size(); ++e) {
            for (const auto& [origin, games] : counts.levels[w][e].origins) {
                ends[origin][{static_cast<int>(w + 1), static_cast<int>(e)}] += games;
            }
        }
    }
    return ends;
}

// Entries of a map of games, the most games first (ties in key order).
template <class Games>
auto mostFirst(const Games& games) {
    using Key = std::remove_cvref_t<decltype(games.begin()->first)>;
    // Copies the map into a vector so it can be reordered. stable_sort by games descending keeps
    // the map's key order among ties, e.g. {a:5, b:9, c:5} becomes b, a, c.
    std::vector<std::pair<Key, std::int64_t>> list(games.begin(), games.end());
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return list;
}

// One field of a CSV line: quoted when it holds a comma, a quote or a line break.
std::string csvField(const std::string& text) {
    // Text without a comma, quote, CR or LF is written as is. Otherwise it is wrapped in quotes
    // with each quote doubled, so a "b", c becomes "a ""b"", c" and a spreadsheet reads it back as
    // one field.
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '"') quoted += '"';
    }
    return quoted + "\"";
}

// An unnamed image is told by the CRC-32 of the whole file, since that is the CRC people read, not
// the headerless one.
std::string imageLine(const SurveyCounts& counts) {
    return counts.imageName.empty() ? "CRC-32 " + crcText(counts.imageFileCrc) : counts.imageName;
}

// --- the way through ----------------------------------------------------------

// Each world's games by the fewest levels, the games with no way found and
// the first seeds in which it takes each number seen or fewer; the games by
// the sum over the worlds.
Json routesJson(const RouteLengths& routes) {
    // One object per world 1 to 8. For each number of levels the world was seen to take, its
    // examples are routeExamples with that number as atMost, so a list holds the first games
    // taking that many or fewer, not exactly that many.
    Json worlds = Json::array();
    for (std::size_t w = 0; w < kWorlds; ++w) {
        const int world = static_cast<int>(w + 1);
        Json examples = Json::array();
        for (const auto& [panels, games] : routes.levels[w]) {
            Json seeds = Json::array();
            for (const std::int64_t seed : routeExamples(routes, world, panels)) seeds.push_back(std::to_string(seed));
            examples.push_back({{"atMost", panels}, {"seeds", std::move(seeds)}});
        }
        worlds.push_back({{"world", world},
                          {"games", histogramJson(routes.levels[w], "levels")},
                          {"notFound", routes.notFound[w]},
                          {"examples", std::move(examples)}});
    }
    // The totals hold only the games in which every world had a way, so their sum can be smaller
    // than the survey's games.
    return {{"worlds", std::move(worlds)}, {"totals", histogramJson(routes.totals, "levels")}};
}

// The average of a histogram's values over its games; "-" for none.
std::string histogramAverage(const std::map<int, std::int64_t>& games) {
    // The weighted mean of the histogram's keys, e.g. {5:2, 7:1} gives (10+7)/3 = "5.67". It
    // divides by the games in the histogram, not the survey's games, so games with no way found
    // are left out. An empty histogram gives "-".
    std::int64_t sum = 0;
    std::int64_t count = 0;
    for (const auto& [value, n] : games) {
        sum += value * n;
        count += n;
    }
    return count > 0 ? average(sum, count) : std::string("-");
}

}  // namespace

// Gathers the seeds of the item-place examples and the level-spot examples into a set, which drops
// duplicates and sorts them. A seed that is an example of many lines therefore appears once in the
// link table. The route tables do not rely on this list: they link their own seeds through
// seedHtml.
std::vector<std::int64_t> exampleSeeds(const SurveyCounts& counts) {
    std::set<std::int64_t> seeds;
    const auto add = [&](const TallyExamples& examples) {
        for (const auto& [value, first] : examples) seeds.insert(first.seeds().begin(), first.seeds().end());
    };
    for (const Place& place : itemPlaces(counts)) add(*place.examples);
    for (const auto& world : counts.levels) {
        for (const SpotCounts& spot : world) {
            for (const auto& [origin, first] : spot.originExamples)
                seeds.insert(first.seeds().begin(), first.seeds().end());
        }
    }
    return {seeds.begin(), seeds.end()};
}

// In kItemChoices order, each code with its name from itemName; surveyHtml builds its select box
// and its shaded groups from this.
std::vector<std::pair<std::uint8_t, std::string>> surveyItemChoices() {
    std::vector<std::pair<std::uint8_t, std::string>> choices;
    for (const std::uint8_t code : kItemChoices) choices.emplace_back(code, itemName(code));
    return choices;
}

// Builds the whole document with ordered_json, so the keys come out in the order they are set
// here. kSurveyJsonVersion tells readers which meaning the keys have.
std::string surveyJson(const SurveyCounts& counts) {
    // Names are built once from the first game's input and used by every level, level-end and
    // music entry below.
    const InputNames names(counts);
    const std::vector<Place> places = itemPlaces(counts);
    Json doc;
    doc["version"] = kSurveyJsonVersion;
    doc["program"] = BRIMVALE_VERSION;
    // The name is null, not an empty string, when no known image matched, so a reader can test for
    // it.
    doc["image"] = {{"fileCrc32", crcText(counts.imageFileCrc)},
                    {"crc32WithoutHeader", crcText(counts.imageCrc)},
                    {"name", counts.imageName.empty() ? Json(nullptr) : Json(counts.imageName)}};
    doc["flags"] = counts.flags;
    // Seeds as text, as the spoiler's JSON has them: a reader whose numbers
    // are doubles (JavaScript) would round the large ones.
    doc["firstSeed"] = std::to_string(counts.firstSeed);
    // The last seed is firstSeed + games - 1, e.g. 100 and 50 games give 149. With zero games,
    // max(0, 1) - 1 = 0 makes it firstSeed instead of firstSeed - 1.
    doc["lastSeed"] = std::to_string(counts.firstSeed + (std::max<std::int64_t>(counts.games, 1) - 1));
    doc["games"] = counts.games;

    Json items = Json::array();
    // Codes 1 to 255; code 0 is never listed as an item here, though the anchor list below can
    // show it.
    for (int code = 1; code < 256; ++code) {
        Json found = Json::array();
        std::int64_t total = 0;
        for (const Place& place : places) {
            // The total sums the places' game counts. A game with the item at two places counts
            // twice, so "found" is copies in all games, while "gamesWith" below counts each game
            // once.
            const std::int64_t games = (*place.tally)[static_cast<std::size_t>(code)];
            if (games == 0) continue;
            total += games;
            found.push_back({{"place", place.name},
                             {"world", place.world == 0 ? Json(nullptr) : Json(place.world)},
                             {"games", games},
                             {"examples", seedsJson(seedsOf(*place.examples, code))}});
        }
        // Items that no place held in any game are left out of the list.
        if (total == 0) continue;
        const ItemWorlds worlds = itemWorlds(counts, static_cast<std::uint8_t>(code));
        const ItemWorlds with = itemGames(counts, static_cast<std::uint8_t>(code));
        // byWorld is a std::array, which nlohmann writes as a JSON array of one number per world,
        // World 1 first.
        items.push_back({{"code", code},
                         {"name", itemName(code)},
                         {"found", total},
                         {"worlds", worlds.byWorld},
                         {"inStages", worlds.inStages},
                         {"cardGame", worlds.cardGame},
                         {"gamesWith",
                          {{"anywhere", with.anywhere},
                           {"worlds", with.byWorld},
                           {"inStages", with.inStages},
                           {"cardGame", with.cardGame}}},
                         {"places", std::move(found)}});
    }
    doc["items"] = std::move(items);

    Json placesJson = Json::array();
    for (const Place& place : places) {
        // The place's items come from tallyJson, then each gets its examples by reading back the
        // code that tallyJson just wrote.
        Json held = tallyJson(*place.tally, itemName, "code");
        for (Json& item : held) item["examples"] = seedsJson(seedsOf(*place.examples, item["code"].get<int>()));
        placesJson.push_back({{"place", place.name},
                              {"kind", place.kind},
                              {"world", place.world == 0 ? Json(nullptr) : Json(place.world)},
                              {"items", std::move(held)}});
    }
    doc["itemPlaces"] = std::move(placesJson);
    // Code 0 in the anchor tally is written under the name "the anchor's own", not an item name.
    doc["anchor"] = tallyJson(
        counts.anchorItems, [](int code) { return code == 0 ? std::string("the anchor's own") : itemName(code); }, "code");

    Json levels = Json::array();
    for (std::size_t w = 0; w < counts.levels.size(); ++w) {
        const int world = static_cast<int>(w + 1);
        // One entry per spot of each world's level table, in table order; "entry" is the table
        // index that InputNames::spot and the origin triples use.
        for (std::size_t e = 0; e < counts.levels[w].size(); ++e) {
            const SpotCounts& spot = counts.levels[w][e];
            Json held = Json::array();
            // Origins come out in key order, since SortedCounts keeps its entries sorted by the
            // triple.
            for (const auto& [origin, games] : spot.origins) {
                held.push_back({{"level", names.origin(origin)},
                                {"games", games},
                                {"examples", seedsJson(seedsOf(spot, origin))}});
            }
            levels.push_back({{"world", world},
                              {"entry", e},
                              {"spot", mapSpotText(spot.spot)},
                              {"level", names.spot(world, static_cast<int>(e))},
                              {"moved", spot.moved},
                              {"held", std::move(held)}});
        }
    }
    doc["levels"] = std::move(levels);

    Json ends = Json::array();
    // Origins in key order; within each, the spots that held it most often come first (mostFirst).
    for (const auto& [origin, spots] : levelEnds(counts)) {
        Json where = Json::array();
        for (const auto& [at, games] : mostFirst(spots)) {
            const auto& [world, entry] = at;
            // at came from counts.levels through levelEnds, so world - 1 and entry are always in
            // range here.
            const SpotCounts& spot =
                counts.levels[static_cast<std::size_t>(world - 1)][static_cast<std::size_t>(entry)];
            where.push_back({{"world", world},
                             {"entry", entry},
                             {"spot", mapSpotText(spot.spot)},
                             {"inPlaceOf", names.spot(world, entry)},
                             {"games", games},
                             {"examples", seedsJson(seedsOf(spot, origin))}});
        }
        ends.push_back({{"level", names.origin(origin)}, {"spots", std::move(where)}});
    }
    doc["levelEnds"] = std::move(ends);

    Json moved = Json::array();
    Json objects = Json::array();
    Json pipes = Json::array();
    for (std::size_t w = 0; w < kWorlds; ++w) {
        const int world = static_cast<int>(w + 1);
        moved.push_back({{"world", world}, {"games", histogramJson(counts.movedLevels[w], "moved")}});
        for (std::size_t s = 0; s < counts.objectKinds[w].size(); ++s) {
            objects.push_back({{"world", world},
                               {"slot", s},
                               {"start", mapSpotText(counts.objectStarts[w][s])},
                               {"kinds", tallyJson(counts.objectKinds[w][s], mapObjectKindText, "kind")}});
        }
        Json pairs = Json::array();
        // A pipe pair's two ends as PipeLink stores them: its first three numbers for one end and
        // its last three for the other, the smaller end first.
        for (const auto& [link, games] : counts.pipeLinks[w]) {
            pairs.push_back({{"from", mapSpotText({link[0], link[1], link[2]})},
                             {"to", mapSpotText({link[3], link[4], link[5]})},
                             {"games", games}});
        }
        pipes.push_back({{"world", world}, {"pairs", std::move(pairs)}});
    }
    doc["movedLevels"] = std::move(moved);
    doc["mapObjects"] = std::move(objects);
    doc["pipes"] = std::move(pipes);

    Json kids = Json::array();
    for (std::size_t k = 0; k < counts.koopaKidStomps.size(); ++k) {
        // Koopa Kids exist for Worlds 1 to 7, so k + 1 runs 1 to 7.
        kids.push_back({{"world", k + 1},
                        {"stomps", histogramJson(counts.koopaKidStomps[k], "stomps")},
                        {"earthquake", counts.earthquakes[k]}});
    }
    doc["koopaKids"] = std::move(kids);

    Json music = Json::array();
    for (const auto& [header, codes] : counts.music) {
        // The 16 music counts are copied into a zeroed 256-wide tally so tallyJson can be reused.
        // Slots 16 to 255 stay 0 and are dropped, and unused codes below 16 vanish too.
        Tally tally{};
        std::copy(codes.begin(), codes.end(), tally.begin());
        music.push_back({{"header", header}, {"stage", names.stage(header)}, {"music", tallyJson(tally, musicText, "code")}});
    }
    doc["music"] = std::move(music);
    doc["routes"] = routesJson(counts.routes);
    // One-space indentation, with a closing newline so the written file ends with a line break.
    return doc.dump(1) + "\n";
}

namespace {

// The ways through: per world, the games by the fewest levels and those with
// no way found; then the games by the sum over the worlds.
template <class Line>
void routesCsv(const SurveyCounts& counts, const Line& line) {
    // Takes surveyCsv's line writer as a template parameter so it can add lines to the same
    // stream. It gives 0 as the world for the all-worlds totals, which the writer prints as an
    // empty column, and leaves the copies column empty.
    const RouteLengths& routes = counts.routes;
    for (std::size_t w = 0; w < kWorlds; ++w) {
        const int world = static_cast<int>(w + 1);
        for (const auto& [panels, games] : routes.levels[w]) {
            line("fewest levels", countOf(panels, "level", "levels"), world, games, std::string());
        }
        // The no-way line is written only for worlds where some game had no way.
        if (routes.notFound[w] != 0) line("fewest levels", "no way found", world, routes.notFound[w], std::string());
    }
    for (const auto& [panels, games] : routes.totals) {
        line("fewest levels, all worlds", countOf(panels, "level", "levels"), 0, games, std::string());
    }
}

}  // namespace

// The header names six columns and every line ends in CR LF, as CSV readers expect. The rows are
// items first, then level ends, then routes.
std::string surveyCsv(const SurveyCounts& counts) {
    const InputNames names(counts);
    std::ostringstream out;
    out << "subject,where,world,games,share of games (%),expected count per game\r\n";
    // Each line's share is games over the survey's games, so lines of different subjects compare
    // directly.
    const auto line = [&](const std::string& subject, const std::string& where, int world, std::int64_t games,
                          const std::string& expected) {
        out << csvField(subject) << ',' << csvField(where) << ',' << (world == 0 ? std::string() : std::to_string(world))
            << ',' << games << ',' << percent(games, counts.games) << ',' << expected << "\r\n";
    };
    const std::vector<Place> places = itemPlaces(counts);
    for (int code = 1; code < 256; ++code) {
        const auto item = static_cast<std::uint8_t>(code);
        const ItemWorlds copies = itemWorlds(counts, item);
        const ItemWorlds with = itemGames(counts, item);
        // The CSV skips an item with no copies on the maps, in stages or in the card game;
        // "anywhere" leaves the card game out, so it is tested separately.
        if (copies.anywhere == 0 && copies.cardGame == 0) continue;
        const std::string name = itemName(code);
        // The share column counts games with at least one, and the last column counts copies per
        // game. For example, 300 of 1000 games with one and 450 copies give 30.0 and 0.45.
        line(name, "on a map or in a stage", 0, with.anywhere, average(copies.anywhere, counts.games));
        for (std::size_t w = 0; w < kWorlds; ++w) {
            line(name, "World " + std::to_string(w + 1) + " map", static_cast<int>(w + 1), with.byWorld[w],
                 average(copies.byWorld[w], counts.games));
        }
        line(name, "in stages", 0, with.inStages, average(copies.inStages, counts.games));
        line(name, "card game", 0, with.cardGame, average(copies.cardGame, counts.games));
        for (const Place& place : places) {
            // A place holds one item per game, so its games with the item equal its copies, and
            // the expected count is just games over the survey's games.
            const std::int64_t games = (*place.tally)[item];
            if (games != 0) line(name, place.name, place.world, games, average(games, counts.games));
        }
    }
    // Every level line names the spot by the level the input had there ("in place of …");
    // surveyComparisonTables sorts lines by that same prefix.
    for (const auto& [origin, spots] : levelEnds(counts)) {
        for (const auto& [at, games] : mostFirst(spots)) {
            const auto& [world, entry] = at;
            line(names.origin(origin), "in place of " + names.spot(world, entry), world, games,
                 average(games, counts.games));
        }
    }
    // Route lines come last, after every item and level line.
    routesCsv(counts, line);
    return out.str();
}

// The text the command line prints. Its first line must stay a single line ending in a newline,
// because surveySummaryHtml shows only the text before the first newline.
std::string surveySummary(const SurveyCounts& counts) {
    std::ostringstream out;
    // Seeds run from firstSeed to firstSeed + games - 1, with zero games shown as firstSeed to
    // firstSeed, as in the JSON.
    out << "Survey of " << counts.games << (counts.games == 1 ? " game" : " games") << ": seeds " << counts.firstSeed
        << " to " << counts.firstSeed + (std::max<std::int64_t>(counts.games, 1) - 1) << ", flags " << counts.flags
        << ", image " << imageLine(counts) << "\n";
    // The unknown-image line is printed only when no name matched and some game was made.
    if (counts.imageName.empty() && counts.games > 0) out << unknownImageLine(counts.imageFileCrc) << "\n";
    out << "Items (% of games with one on a map or in a stage, copies per game; % with one on the likeliest "
           "worlds' maps, in stages, card game):\n";
    // The first kSummaryItems (six) codes of kItemChoices, in that order.
    for (std::size_t i = 0; i < kSummaryItems; ++i) {
        const std::uint8_t code = kItemChoices[i];
        const ItemWorlds worlds = itemGames(counts, code);
        // Worlds are sorted by games with the item, most first. stable_sort keeps the lower world
        // first among ties.
        std::array<int, kWorlds> order{};
        for (int w = 0; w < kWorlds; ++w) order[static_cast<std::size_t>(w)] = w;
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return worlds.byWorld[static_cast<std::size_t>(a)] > worlds.byWorld[static_cast<std::size_t>(b)];
        });
        std::string name = itemName(code);
        // The name is padded to 14 characters so the shares line up; a longer name is left whole
        // and pushes its line right.
        name.resize(std::max<std::size_t>(name.size(), 14), ' ');
        std::string share = percent(worlds.anywhere, counts.games);
        // The share is right-aligned to five characters, e.g. "7.5" becomes "  7.5" while "100.0"
        // is unchanged.
        share.insert(0, share.size() < 5 ? 5 - share.size() : 0, ' ');
        out << "  " << name << ' ' << share << " ("
            << average(itemWorlds(counts, code).anywhere, counts.games) << "): ";
        int told = 0;
        // Names at most three worlds and stops at the first with no games. The order is sorted, so
        // every later world has none too.
        for (const int w : order) {
            const std::int64_t games = worlds.byWorld[static_cast<std::size_t>(w)];
            if (games == 0 || told == 3) break;
            out << (told++ == 0 ? "" : ", ") << "World " << w + 1 << " " << percent(games, counts.games);
        }
        // Shown when no world's map had the item in any game.
        if (told == 0) out << "on no map";
        out << "; in stages " << percent(worlds.inStages, counts.games) << "; card game "
            << percent(worlds.cardGame, counts.games) << "\n";
    }
    out << "Levels moved per game, World 1 to 8:";
    for (std::size_t w = 0; w < kWorlds; ++w) {
        std::int64_t sum = 0;
        // The average moved levels divides by every game of the survey, so games with no moved
        // level count as 0.
        for (const auto& [moved, games] : counts.movedLevels[w]) sum += moved * games;
        out << " " << average(sum, counts.games);
    }
    out << "\nKoopa Kid stomps (0: as the game has it), World 1 to 7:";
    for (const auto& stomps : counts.koopaKidStomps) {
        std::int64_t sum = 0;
        // Stomps are summed the same way, so a 0 ("as the game has it") lowers the average.
        for (const auto& [n, games] : stomps) sum += n * games;
        out << " " << average(sum, counts.games);
    }
    out << "\nEarthquake worlds (% of games), World 1 to 7:";
    for (const std::int64_t games : counts.earthquakes) out << " " << percent(games, counts.games);
    out << "\nFewest levels per game (average; - where no way was found), World 1 to 8:";
    // The route averages use histogramAverage, which counts only games with a way found and shows
    // "-" when there were none, unlike the averages above.
    for (const auto& games : counts.routes.levels) out << " " << histogramAverage(games);
    out << "; all worlds " << histogramAverage(counts.routes.totals) << "\n";
    return out.str();
}

// --- pictures -----------------------------------------------------------------

namespace {

// The one shade of the report: the bars, the map squares and the colour shadeOf fades towards.
constexpr std::string_view kShade = "#d0312d";
constexpr int kBarWidth = 220;
constexpr int kValueWidth = 110;  // room for a value and its copies per game right of the longest bar

// value sets the bar's length in any unit, as the chart scales it to its largest value. text is
// printed right of the bar.
struct Bar {
    std::string label;
    double value = 0;
    std::string text;
};

// A horizontal bar chart as one SVG element.
std::string barChart(std::string_view title, const std::vector<Bar>& bars) {
    // The labels sit right-aligned in the first 110 units, the bars take kBarWidth and the value
    // text kValueWidth after them.
    const int labelWidth = 110;
    const int rowHeight = 16;
    // 16 units per row plus 22 for margins, e.g. 3 bars give 70.
    const int height = rowHeight * static_cast<int>(bars.size()) + 22;
    double top = 0;
    // The largest value spans the full kBarWidth and the others scale to it. For example, values
    // 10 and 40 give widths 55 and 220.
    for (const Bar& bar : bars) top = std::max(top, bar.value);
    std::ostringstream out;
    out << "<figure class=\"chart\"><figcaption>" << escapeXml(title) << "</figcaption>"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " << labelWidth + kBarWidth + kValueWidth << " "
        << height << "\" width=\"" << labelWidth + kBarWidth + kValueWidth << "\" height=\"" << height
        << "\" font-family=\"sans-serif\" font-size=\"11\" role=\"img\"><title>" << escapeXml(title) << "</title>";
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const int y = 4 + rowHeight * static_cast<int>(i);
        // When every value is 0 (or none is positive), every bar has width 0 instead of dividing
        // by zero.
        const double width = top > 0 ? kBarWidth * bars[i].value / top : 0;
        // y + 11 puts the text's baseline inside the 12-unit bar of its row; the value text starts
        // 4 units past the bar's end.
        out << "<text x=\"" << labelWidth - 4 << "\" y=\"" << y + 11 << "\" text-anchor=\"end\">"
            << escapeXml(bars[i].label) << "</text><rect x=\"" << labelWidth << "\" y=\"" << y << "\" width=\""
            << width << "\" height=\"" << rowHeight - 4 << "\" fill=\"" << kShade << "\"/><text x=\""
            << labelWidth + width + 4 << "\" y=\"" << y + 11 << "\">" << escapeXml(bars[i].text) << "</text>";
    }
    out << "</svg></figure>";
    return out.str();
}

// Bar lengths are shares of games in percent, so 100 is every game. The label text adds the copies
// per game in parentheses.
std::string itemWorldsChart(const SurveyCounts& counts, std::uint8_t item) {
    const ItemWorlds with = itemGames(counts, item);
    const ItemWorlds copies = itemWorlds(counts, item);
    std::vector<Bar> bars;
    const auto bar = [&](std::string label, std::int64_t games, std::int64_t copied) {
        const double value = counts.games > 0 ? 100.0 * static_cast<double>(games) / static_cast<double>(counts.games) : 0;
        bars.push_back({std::move(label), value,
                        percent(games, counts.games) + " % (" + average(copied, counts.games) + ")"});
    };
    bar("map or stage", with.anywhere, copies.anywhere);
    for (std::size_t w = 0; w < kWorlds; ++w) {
        bar("World " + std::to_string(w + 1) + " map", with.byWorld[w], copies.byWorld[w]);
    }
    bar("in stages", with.inStages, copies.inStages);
    bar("card game", with.cardGame, copies.cardGame);
    return barChart(itemName(item) + ": share of games with one, by where (copies per game)", bars);
}

// The seeds of a line's first games, which become links to their games in
// an element of class "seeds" (see exampleSeeds).
std::string exampleLinks(std::span<const std::int64_t> seeds) {
    // The seeds stay plain text separated by spaces. The page's script from seedLinksScript turns
    // each run of digits inside an element of class "seeds" into a link, so the caller must wrap
    // this in such an element.
    std::string out;
    for (const std::int64_t seed : seeds) {
        if (!out.empty()) out += ' ';
        out += std::to_string(seed);
    }
    return out;
}

// The report's links of its examples: one table, seed -> address, and the
// few lines that set them (in a new tab, so that the report stays).
std::string seedLinksScript(const SurveyCounts& counts, const SeedLink& link) {
    // Without a link function no script is written, and the seeds stay text.
    if (!link) return {};
    Json links = Json::object();
    for (const std::int64_t seed : exampleSeeds(counts)) {
        std::string address = link(seed);
        // A seed whose address is empty is left out of the table, so the script leaves it as text.
        if (!address.empty()) links[std::to_string(seed)] = std::move(address);
    }
    std::string table = links.dump();
    // Each less-than sign followed by a slash gets a backslash before the slash, so no address can
    // contain a closing script tag that would end the element early. JSON reads the backslash and
    // slash back as a plain slash. Searching from at + 3 steps past the three characters just
    // written.
    for (std::size_t at = table.find("</"); at != std::string::npos; at = table.find("</", at + 3)) {
        table.replace(at, 2, "<\\/");
    }
    // The script splits each element's text on runs of digits, keeping them through the capture
    // group. Digits that the table has become anchors opening in a new tab with noopener, and
    // everything else (spaces, parentheses) is put back as text nodes.
    return "<script>(function(){var links=" + table +
           ";document.querySelectorAll('.seeds').forEach(function(e){var t=e.textContent;e.textContent='';"
           "t.split(/([0-9]+)/).forEach(function(p){var l=links[p];if(l){var a=document.createElement('a');"
           "a.href=l;a.target='_blank';a.rel='noopener';a.textContent=p;e.appendChild(a)}else if(p){"
           "e.appendChild(document.createTextNode(p))}})})})();</script>";
}

// Every place that held the item, the likeliest first, with the share of
// games in which it held it and the first of those games.
std::string itemPlacesTable(const SurveyCounts& counts, std::uint8_t item) {
    // Pointers into places, which lives until this function returns.
    std::vector<std::pair<const Place*, std::int64_t>> held;
    const std::vector<Place> places = itemPlaces(counts);
    for (const Place& place : places) {
        if ((*place.tally)[item] != 0) held.emplace_back(&place, (*place.tally)[item]);
    }
    // Sorted by games, most first; stable_sort keeps itemPlaces' order among ties.
    std::stable_sort(held.begin(), held.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::ostringstream out;
    // The summary shows how many places held the item, so the collapsed table still tells it.
    out << "<details class=\"places\"><summary>" << escapeXml(itemName(item)) << ": the places that held it ("
        << held.size()
        << ")</summary><table class=\"odds\"><thead><tr><th scope=\"col\">Place</th><th "
           "scope=\"col\">Games (%)</th><th scope=\"col\">First games (seeds)</th></tr></thead><tbody>";
    for (const auto& [place, games] : held) {
        out << "<tr><th scope=\"row\">" << escapeXml(place->name) << "</th><td>" << percent(games, counts.games)
            << "</td><td class=\"seeds\">" << exampleLinks(seedsOf(*place->examples, item)) << "</td></tr>";
    }
    // An item no place held gets one row saying so instead of an empty body.
    if (held.empty()) out << "<tr><td colspan=\"3\">No place held it.</td></tr>";
    out << "</tbody></table></details>";
    return out.str();
}

// Every item some game held: the share of games with one on a map or in a
// stage, on each world's map, in stages and in the card game, each with the
// copies per game.
std::string itemOddsTable(const SurveyCounts& counts, std::span<const std::uint8_t> only = {}) {
    std::ostringstream out;
    out << "<div class=\"scroll\"><table class=\"odds\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><caption>"
           "Share of games with at least one (%), the "
           "copies per game below it</caption><thead><tr><th scope=\"col\">Item</th><th scope=\"col\">Map or "
           "stage</th>";
    for (std::size_t w = 0; w < kWorlds; ++w) out << "<th scope=\"col\">World " << w + 1 << "</th>";
    out << "<th scope=\"col\">In stages</th><th scope=\"col\">Card game</th></tr></thead><tbody>";
    // Each cell holds the share of games with one, and below it the copies per game.
    const auto cell = [&](std::int64_t games, std::int64_t copies) {
        out << "<td>" << percent(games, counts.games) << "<br><small>" << average(copies, counts.games)
            << "</small></td>";
    };
    std::vector<int> codes;
    for (int code = 1; code < 256; ++code) codes.push_back(code);
    // A given list replaces the full range built just above.
    if (!only.empty()) codes.assign(only.begin(), only.end());
    for (const int code : codes) {
        const auto item = static_cast<std::uint8_t>(code);
        const ItemWorlds copies = itemWorlds(counts, item);
        // The skip applies only to the full range, so a listed item always has its row.
        if (only.empty() && copies.anywhere == 0 && copies.cardGame == 0) continue;
        const ItemWorlds with = itemGames(counts, item);
        out << "<tr><th scope=\"row\">" << escapeXml(itemName(code)) << "</th>";
        cell(with.anywhere, copies.anywhere);
        for (std::size_t w = 0; w < kWorlds; ++w) cell(with.byWorld[w], copies.byWorld[w]);
        cell(with.inStages, copies.inStages);
        cell(with.cardGame, copies.cardGame);
        out << "</tr>";
    }
    out << "</tbody></table></div>";
    return out.str();
}

}  // namespace

// Where every level ended up, and what every spot held, each the likeliest
// first with the seeds of its first games.
std::string surveyLevelTables(const SurveyCounts& counts) {
    // Two collapsed tables: where each level ended up, then what each spot held. Each cell lists
    // the likeliest first, with its share and its first games.
    const InputNames names(counts);
    std::ostringstream out;
    // The seeds go inside a span of class "seeds" within parentheses. The link script splits on
    // digits, so the parentheses and spaces stay text.
    const auto share = [&](std::int64_t games, std::span<const std::int64_t> seeds) {
        return percent(games, counts.games) + " % <span class=\"seeds\">(" + exampleLinks(seeds) + ")</span>";
    };
    out << "<details><summary>Where each level ends up</summary><table class=\"odds\"><thead><tr><th "
           "scope=\"col\">Level</th><th scope=\"col\">In place of (share of games, seeds of the first "
           "games)</th></tr></thead><tbody>";
    // Origins in key order, each with the spots that held it, most games first.
    for (const auto& [origin, spots] : levelEnds(counts)) {
        out << "<tr><th scope=\"row\">" << escapeXml(names.origin(origin)) << "</th><td>";
        bool first = true;
        for (const auto& [at, games] : mostFirst(spots)) {
            // at is (1-based world, table entry) as levelEnds made it, so it indexes counts.levels
            // within range.
            const SpotCounts& spot =
                counts.levels[static_cast<std::size_t>(at.first - 1)][static_cast<std::size_t>(at.second)];
            out << (first ? "" : ", ") << escapeXml(names.spot(at.first, at.second)) << ' '
                << share(games, seedsOf(spot, origin));
            first = false;
        }
        out << "</td></tr>";
    }
    out << "</tbody></table></details><details><summary>What each spot holds</summary><table "
           "class=\"odds\"><thead><tr><th scope=\"col\">Spot (its own level)</th><th scope=\"col\">Levels "
           "(share of games, seeds of the first games)</th></tr></thead><tbody>";
    for (std::size_t w = 0; w < counts.levels.size(); ++w) {
        for (std::size_t e = 0; e < counts.levels[w].size(); ++e) {
            const SpotCounts& spot = counts.levels[w][e];
            // Each spot is named by the level the input had there, followed by its map spot.
            out << "<tr><th scope=\"row\">"
                << escapeXml(names.spot(static_cast<int>(w + 1), static_cast<int>(e)) + " (" + mapSpotText(spot.spot) +
                             ")")
                << "</th><td>";
            bool first = true;
            // The spot's origins, most games first; their first games come from the spot's own
            // examples.
            for (const auto& [origin, games] : mostFirst(spot.origins)) {
                out << (first ? "" : ", ") << escapeXml(names.origin(origin)) << ' '
                    << share(games, seedsOf(spot, origin));
                first = false;
            }
            out << "</td></tr>";
        }
    }
    out << "</tbody></table></details>";
    return out.str();
}

namespace {

// The world maps drawn once, with the shading of each item in its own group
// (data-item="code"), so that one drawing serves every choice.
std::string shadedMaps(const SurveyCounts& counts, std::span<const std::uint8_t> playerImage,
                       std::span<const std::uint8_t> items, bool hideAllButFirst, std::span<const KnownImage> known) {
    // Prepares and draws the player's image on every call, from a copy of its bytes. surveyHtml
    // calls this once with all the items, so the maps are drawn once per report.
    PreparedImage prepared = prepareImage(std::vector<std::uint8_t>(playerImage.begin(), playerImage.end()), known);
    const RomImage image(std::move(prepared.bytes));
    const std::vector<maps::WorldMap> drawn = maps::drawWorldMaps(image, prepared.identity);
    std::ostringstream out;
    out << "<div class=\"worlds\">";
    for (const maps::WorldMap& map : drawn) {
        // Map worlds are 1-based; w indexes the counts' per-world arrays.
        const std::size_t w = static_cast<std::size_t>(map.world - 1);
        // The map is drawn with no marks. The shading groups are added before its closing svg tag,
        // after everything else, so they are painted on top.
        std::string svg = maps::renderWorldSvg(map, maps::MapMarks{});
        std::ostringstream shading;
        std::ostringstream notes;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const std::uint8_t item = items[i];
            // With hideAllButFirst, every group after the first starts hidden. Groups are hidden
            // by the display attribute and notes by hidden, as the page script toggles them.
            const char* hidden = hideAllButFirst && i > 0 ? " display=\"none\"" : "";
            shading << "<g class=\"shade\" data-item=\"" << int{item} << "\"" << hidden << ">";
            // The darkest square is the item's likeliest map object of all worlds.
            std::int64_t most = 1;
            // The maximum is taken over every world's slots, so the shades compare across maps. It
            // starts at 1, so an item held nowhere never divides by zero.
            for (const auto& world : counts.objectItems) {
                for (const Tally& slot : world) most = std::max(most, slot[item]);
            }
            for (std::size_t s = 0; s < kMapObjectSlotCount; ++s) {
                const std::int64_t games = counts.objectItems[w][s][item];
                const MapSpot& spot = counts.objectStarts[w][s];
                // Slots where the item never was, or whose start is off the drawn screens, get no
                // square.
                if (games == 0 || !maps::spotOnMap(spot, map.screens)) continue;
                // Opacity is 0.2 + 0.8 × games / most. For example, the likeliest slot gets 1.0,
                // one held half as often 0.6, and a rare one a little above 0.2, so it still
                // shows.
                const double share = static_cast<double>(games) / static_cast<double>(most);
                // The square is 16 units wide at the slot's start. The share's text sits 2 units
                // above it, centred, with a white outline to stay readable on the map.
                const int x = maps::spotX(spot.screen, spot.column);
                const int y = maps::spotY(spot.row);
                shading << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"16\" height=\"16\" fill=\"" << kShade
                        << "\" fill-opacity=\"" << 0.2 + 0.8 * share << "\" stroke=\"#000\" stroke-width=\"1\"><title>"
                        << escapeXml(itemName(item)) << " here in " << percent(games, counts.games)
                        << " % of games</title></rect><text x=\"" << x + 8 << "\" y=\"" << y - 2
                        << "\" text-anchor=\"middle\" font-size=\"8\" fill=\"#000\" stroke=\"#fff\" stroke-width=\"2\" "
                           "paint-order=\"stroke\">"
                        << percent(games, counts.games) << "</text>";
            }
            shading << "</g>";
            // Gifts exist for Worlds 1 to 7; World 8's index is past giftItems, so it gets 0 and
            // no gift sentence.
            const std::int64_t gift = w < counts.giftItems.size() ? counts.giftItems[w][item] : 0;
            // hidden[0] is non-empty only for groups that start hidden, so each note starts hidden
            // exactly when its group does.
            notes << "<p class=\"shade\" data-item=\"" << int{item} << "\"" << (hidden[0] != '\0' ? " hidden" : "")
                  << ">" << escapeXml(itemName(item)) << ": on this map in "
                  << percent(itemGames(counts, item).byWorld[w], counts.games) << " % of games ("
                  << average(itemWorlds(counts, item).byWorld[w], counts.games) << " per game)";
            if (w < counts.giftItems.size()) {
                notes << "; the Princess's gift in " << percent(gift, counts.games) << " % of games";
            }
            notes << "</p>";
        }
        // Places the shading before the last closing svg tag of the rendered map, which
        // renderWorldSvg's output must contain.
        svg.insert(svg.rfind("</svg>"), shading.str());
        out << "<section class=\"world\"><h3>World " << map.world << "</h3>" << svg << notes.str() << "</section>";
    }
    out << "</div>";
    return out.str();
}

// --- the way through, told ------------------------------------------------------

// White shaded towards kShade by share (0 to 1), for a table cell's bgcolor
// (which the window's rich text shows as well as a browser). The darkest
// stops at four fifths of the way, so that black text on it keeps a
// contrast of 4.5 to 1.
std::string shadeOf(double share) {
    // Each channel is 255 - (255 - target) × 0.8 × share, rounded. Share 0 gives #ffffff, and
    // share 1 gives 255 - 47 × 0.8 = 217.4 for red, 90.2 for green and 87 for blue, so "#d95a57".
    // Shares outside 0 to 1 are clamped first.
    const auto mix = [&](int full) {
        return static_cast<int>(255 - (255 - full) * 0.8 * std::clamp(share, 0.0, 1.0) + 0.5);
    };
    // Eight bytes fit "#rrggbb" and its terminating zero exactly.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", mix(0xd0), mix(0x31), mix(0x2d));
    return text;
}

// A seed, as a link when link gives one.
std::string seedHtml(std::int64_t seed, const SeedLink& link) {
    // Unlike the report's script, this writes the anchor directly, so the route tables are linked
    // even where no script runs. The address is escaped for the attribute.
    const std::string address = link ? link(seed) : std::string();
    const std::string text = std::to_string(seed);
    return address.empty() ? text : "<a href=\"" + escapeXml(address) + "\">" + text + "</a>";
}

std::string seedsHtml(const std::vector<std::int64_t>& seeds, const SeedLink& link) {
    std::string out;
    // The seeds are joined by ", ", each a link when the link function gives an address.
    for (const std::int64_t seed : seeds) out += (out.empty() ? "" : ", ") + seedHtml(seed, link);
    return out;
}

// Games (of a world) taking n levels or fewer.
std::int64_t gamesAtMost(const std::map<int, std::int64_t>& games, int atMost) {
    std::int64_t sum = 0;
    for (const auto& [panels, n] : games) {
        if (panels <= atMost) sum += n;
    }
    return sum;
}

// Rows World 1 to 8, a column per number of levels seen in any world: the
// share of games, shaded by it; then the games with no way found and the
// average.
std::string routeTable(const SurveyCounts& counts) {
    // Every row shares one set of columns: every whole number from the fewest to the most levels
    // seen in any world, including numbers no world had.
    const RouteLengths& routes = counts.routes;
    int fewest = std::numeric_limits<int>::max();
    int most = std::numeric_limits<int>::min();
    // Shading is relative to the largest single cell of the whole table, not of a row. It starts
    // at 1 so an empty table never divides by zero.
    std::int64_t top = 1;
    bool notFound = false;
    for (std::size_t w = 0; w < kWorlds; ++w) {
        for (const auto& [panels, games] : routes.levels[w]) {
            fewest = std::min(fewest, panels);
            most = std::max(most, panels);
            top = std::max(top, games);
        }
        notFound = notFound || routes.notFound[w] != 0;
    }
    std::ostringstream out;
    out << "<div class=\"scroll\"><table class=\"odds routes\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\">"
           "<caption>Fewest levels to win, from the Start to the castle (share of games, %)</caption><thead><tr>"
           "<th scope=\"col\">World</th>";
    // When no world had any way, fewest stays at the largest int and most at the smallest, so no
    // level columns are written and only the average column remains.
    for (int panels = fewest; panels <= most; ++panels) out << "<th scope=\"col\">" << panels << "</th>";
    if (notFound) out << "<th scope=\"col\">No way found</th>";
    out << "<th scope=\"col\">Average</th></tr></thead><tbody>";
    for (std::size_t w = 0; w < kWorlds; ++w) {
        out << "<tr><th scope=\"row\">World " << w + 1 << "</th>";
        for (int panels = fewest; panels <= most; ++panels) {
            const auto found = routes.levels[w].find(panels);
            const std::int64_t games = found != routes.levels[w].end() ? found->second : 0;
            // A cell with no games is left empty but still gets a bgcolor, white at share 0.
            out << "<td bgcolor=\"" << shadeOf(static_cast<double>(games) / static_cast<double>(top)) << "\">"
                << (games != 0 ? percent(games, counts.games) : std::string()) << "</td>";
        }
        // The no-way column appears only when some world had such games, and then it is empty for
        // worlds without them.
        if (notFound) out << "<td>" << (routes.notFound[w] != 0 ? percent(routes.notFound[w], counts.games) : "") << "</td>";
        out << "<td>" << histogramAverage(routes.levels[w]) << "</td></tr>";
    }
    out << "</tbody></table></div>";
    return out.str();
}

// Each world's fewest levels seen, the share of games that take so few,
// and the first of them.
std::string shortestGames(const SurveyCounts& counts, const SeedLink& link) {
    // A std::map is sorted, so begin() is the world's fewest levels. A world with no way found in
    // any game gets one cell spanning the other three columns.
    std::ostringstream out;
    out << "<table class=\"odds\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><caption>Each world's "
           "shortest games</caption><thead><tr><th scope=\"col\">World</th><th scope=\"col\">Fewest levels</th>"
           "<th scope=\"col\">Games (%)</th><th scope=\"col\">Seeds</th></tr></thead><tbody>";
    for (std::size_t w = 0; w < kWorlds; ++w) {
        const auto& games = counts.routes.levels[w];
        out << "<tr><th scope=\"row\">World " << w + 1 << "</th>";
        if (games.empty()) {
            out << "<td colspan=\"3\">no way found</td></tr>";
            continue;
        }
        const int shortest = games.begin()->first;
        // The share is of games taking exactly the fewest. No game took fewer, so routeExamples
        // with that number as atMost gives those same games.
        out << "<td>" << shortest << "</td><td>" << percent(games.begin()->second, counts.games) << "</td><td>"
            << seedsHtml(routeExamples(counts.routes, static_cast<int>(w + 1), shortest), link) << "</td></tr>";
    }
    out << "</tbody></table>";
    return out.str();
}

// One bar per total seen, as a share in percent of the survey's games; games with no total (some
// world without a way) have no bar.
std::string totalsChart(const SurveyCounts& counts) {
    std::vector<Bar> bars;
    for (const auto& [panels, games] : counts.routes.totals) {
        bars.push_back({countOf(panels, "level", "levels"),
                        counts.games > 0 ? 100.0 * static_cast<double>(games) / static_cast<double>(counts.games) : 0,
                        percent(games, counts.games) + " %"});
    }
    // With no totals at all, a sentence stands in for the chart.
    if (bars.empty()) return "<p>No game had a way found through every world.</p>";
    return barChart("Fewest levels, all eight worlds (share of games)", bars);
}

// Shared with the comparison page, which appends its own rule for changed rows. The #place line
// sticks to the bottom of the window only while it holds text from a tapped square.
constexpr std::string_view kStyle =
    "body{font-family:sans-serif;margin:1em;max-width:70em}pre{background:#f4f4f4;padding:.5em;overflow:auto}"
    ".worlds{display:flex;flex-wrap:wrap;gap:1em}.world svg.map{width:calc(var(--map-width)*1.5px);max-width:100%;"
    "height:auto}.world h3{margin:.2em 0}.charts{display:flex;flex-wrap:wrap;gap:1em}figure{margin:0}"
    "figure svg{max-width:100%;height:auto}"
    "figcaption{font-weight:bold;font-size:.9em}.scroll{overflow-x:auto}table.odds{border-collapse:collapse;"
    "margin:.5em 0}table.odds caption{font-weight:bold;text-align:left}table.odds th,table.odds td{border:1px "
    "solid #ccc;padding:.15em .4em;text-align:right;vertical-align:top}table.odds th[scope=row],table.odds "
    "td:only-child{text-align:left}table.odds th[scope=row]{font-weight:normal}table.odds td small{color:#555}"
    "details.places summary{font-weight:bold;font-size:.9em;cursor:pointer}g.shade rect{cursor:pointer}"
    "#place:not(:empty){position:sticky;bottom:0;background:#fff;border-top:1px solid #ccc;padding:.3em 0;"
    "margin:0;font-weight:bold}";

}  // namespace

// Unlike the other route functions, this checks the world, since it is given by the page. atMost
// may be any number; one below every world's fewest gives the no-game sentence.
std::string routeExamplesHtml(const SurveyCounts& counts, int world, int atMost, const SeedLink& link) {
    if (world < 1 || world > kWorlds) return "<p>There is no World " + std::to_string(world) + ".</p>";
    const std::vector<std::int64_t> seeds = routeExamples(counts.routes, world, atMost);
    // The share counts every game taking atMost levels or fewer, matching the seeds listed.
    const std::string games = percent(gamesAtMost(counts.routes.levels[static_cast<std::size_t>(world - 1)], atMost),
                                      counts.games);
    const std::string said = "World " + std::to_string(world) + " takes " + countOf(atMost, "level", "levels") +
                             " or fewer";
    if (seeds.empty()) return "<p>No game of the survey where " + escapeXml(said) + ".</p>";
    // The seeds are already links here (seedHtml). The list's class "seeds" only lets the report's
    // script read them too.
    std::string out = "<p>" + escapeXml(said) + " in " + games + " % of the games; the first of them:</p><ul class=\"seeds\">";
    for (const std::int64_t seed : seeds) out += "<li>seed " + seedHtml(seed, link) + "</li>";
    return out + "</ul>";
}

// The per-world table, the totals chart and each world's shortest games, then a collapsed table
// with one row per world and number of levels seen. Its shares add up as the number grows, as
// gamesAtMost sums every key up to it.
std::string surveyRoutesHtml(const SurveyCounts& counts, const SeedLink& link) {
    std::ostringstream out;
    out << "<div class=\"survey-routes\">" << routeTable(counts) << "<div class=\"charts\">" << totalsChart(counts)
        << "</div>" << shortestGames(counts, link);
    out << "<details><summary>Games where a world takes a number of levels or fewer</summary><table class=\"odds\">"
           "<thead><tr><th scope=\"col\">World</th><th scope=\"col\">Levels or fewer</th><th scope=\"col\">Games "
           "(%)</th><th scope=\"col\">The first seeds</th></tr></thead><tbody>";
    for (std::size_t w = 0; w < kWorlds; ++w) {
        const int world = static_cast<int>(w + 1);
        for (const auto& [panels, games] : counts.routes.levels[w]) {
            out << "<tr><th scope=\"row\">World " << world << "</th><td>" << panels << "</td><td>"
                << percent(gamesAtMost(counts.routes.levels[w], panels), counts.games) << "</td><td>"
                << seedsHtml(routeExamples(counts.routes, world, panels), link) << "</td></tr>";
        }
    }
    out << "</tbody></table></details></div>";
    return out.str();
}

// One item only: its chart, its places and the maps with its shading visible. No script is added,
// so the places' seeds stay text.
std::string surveyItemPicture(const SurveyCounts& counts, std::span<const std::uint8_t> playerImage,
                              std::uint8_t item, std::span<const KnownImage> known) {
    // A one-element array, so shadedMaps' span of items can take it.
    const std::array<std::uint8_t, 1> items{item};
    return "<div class=\"survey-item\">" + itemWorldsChart(counts, item) + itemPlacesTable(counts, item) +
           shadedMaps(counts, playerImage, items, false, known) + "</div>";
}

// The Content-Security-Policy allows nothing from outside: images only as data URIs, and style and
// script only inline. The report carries all it needs in this one file.
std::string surveyHtml(const SurveyCounts& counts, std::span<const std::uint8_t> playerImage, const SeedLink& link,
                       std::span<const KnownImage> known) {
    std::ostringstream out;
    const std::string title = "Survey of " + std::to_string(counts.games) + " games, flags " + counts.flags;
    out << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
        << "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; img-src data:; "
           "style-src 'unsafe-inline'; script-src 'unsafe-inline'\">"
        << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>" << escapeXml(title)
        << "</title><style>" << kStyle << "</style></head><body><h1>" << escapeXml(title) << "</h1><pre>"
        << escapeXml(surveySummary(counts)) << "</pre>";

    // The select's options, the chart groups and the map shading all follow this one order. Only
    // the first group of each starts visible, which matches the select's first, default option.
    const auto choices = surveyItemChoices();
    std::vector<std::uint8_t> codes;
    out << "<h2>The odds of every item</h2>" << itemOddsTable(counts);
    out << "<h2>Where an item is</h2><p><label>Item: <select id=\"item\">";
    for (const auto& [code, name] : choices) {
        codes.push_back(code);
        out << "<option value=\"" << int{code} << "\">" << escapeXml(name) << "</option>";
    }
    out << "</select></label> Each shaded square is a map object whose chest held the item, darker the more "
           "often; the number above it is the share of games in percent in which it held the item.</p><div class=\"charts\">";
    // Every choice's chart and places table is written now and hidden but the first; the change
    // script shows one at a time.
    for (std::size_t i = 0; i < codes.size(); ++i) {
        out << "<div class=\"shade\" data-item=\"" << int{codes[i]} << "\"" << (i > 0 ? " hidden" : "") << ">"
            << itemWorldsChart(counts, codes[i]) << itemPlacesTable(counts, codes[i]) << "</div>";
    }
    // The #place paragraph is where a tapped square's odds are written. aria-live lets screen
    // readers announce it.
    out << "</div>" << shadedMaps(counts, playerImage, codes, true, known)
        << "<p id=\"place\" aria-live=\"polite\"></p>";

    out << "<h2>Levels and Koopa Kids</h2><div class=\"charts\">";
    // One bar per world: average moved levels over every game of the survey.
    std::vector<Bar> moved;
    for (std::size_t w = 0; w < kWorlds; ++w) {
        std::int64_t sum = 0;
        for (const auto& [n, games] : counts.movedLevels[w]) sum += n * games;
        const double value = counts.games > 0 ? static_cast<double>(sum) / static_cast<double>(counts.games) : 0;
        moved.push_back({"World " + std::to_string(w + 1), value, average(sum, counts.games)});
    }
    out << barChart("Moved levels per game, by world", moved);
    std::vector<Bar> stomps;
    for (std::size_t k = 0; k < counts.koopaKidStomps.size(); ++k) {
        // One bar per world and stomp count seen, as a share of games; 0 is labelled "as is".
        for (const auto& [n, games] : counts.koopaKidStomps[k]) {
            stomps.push_back({"World " + std::to_string(k + 1) + ": " + (n == 0 ? std::string("as is") : std::to_string(n)),
                              counts.games > 0 ? 100.0 * static_cast<double>(games) / static_cast<double>(counts.games) : 0,
                              percent(games, counts.games) + " %"});
        }
    }
    out << barChart("Koopa Kid stomps (share of games)", stomps) << "</div>";
    out << "<h2>Where the levels end up</h2>" << surveyLevelTables(counts);
    out << "<h2>The way through</h2><p>The fewest levels Mario must win in each world, from the Start to the castle "
           "(Bowser's Castle in World 8), with no item, as the generator found them in each game made.</p>"
        << surveyRoutesHtml(counts, link);
    // On a change of the select, every element of class "shade" whose data-item matches the value
    // is shown and every other one hidden: SVG groups by their display attribute, HTML elements by
    // hidden. The map squares that have a title become focusable buttons. Tapping one, or pressing
    // Enter or Space on it, writes that title into #place.
    out << seedLinksScript(counts, link)
        << "<script>document.getElementById('item').addEventListener('change',function(e){"
           "document.querySelectorAll('.shade').forEach(function(g){var on=g.dataset.item===e.target.value;"
           "if(g instanceof SVGElement){g.setAttribute('display',on?'inline':'none')}else{g.hidden=!on}})});"
           // A shaded place tells its odds when tapped or chosen by keyboard too.
           "document.querySelectorAll('g.shade rect').forEach(function(r){var t=r.querySelector('title');if(!t)return;"
           "r.setAttribute('tabindex','0');r.setAttribute('role','button');r.setAttribute('aria-label',t.textContent);"
           "var tell=function(){document.getElementById('place').textContent=t.textContent+'.'};"
           "r.addEventListener('click',tell);r.addEventListener('keydown',function(e){if(e.key==='Enter'||"
           "e.key===' '){e.preventDefault();tell()}})});</script>"
        << "</body></html>\n";
    return out.str();
}

// Only the summary's first line is reused, escaped, followed by the odds of the six summary items
// in kItemChoices order.
std::string surveySummaryHtml(const SurveyCounts& counts, const SeedLink& link) {
    const std::string summary = surveySummary(counts);
    std::ostringstream out;
    out << "<p>" << escapeXml(summary.substr(0, summary.find('\n'))) << "</p>"
        << itemOddsTable(counts, std::span<const std::uint8_t>(kItemChoices.data(), kSummaryItems));
    out << "<div class=\"scroll\"><table class=\"odds\" border=\"1\" cellspacing=\"0\" "
           "cellpadding=\"3\"><thead><tr><th "
           "scope=\"col\">Per world</th>";
    for (std::size_t w = 0; w < kWorlds; ++w) out << "<th scope=\"col\">World " << w + 1 << "</th>";
    out << "</tr></thead><tbody>";
    // Every row gets a cell per world; missing values are left empty. The Koopa Kid and earthquake
    // rows have seven values, so their World 8 cell is blank.
    const auto row = [&](std::string_view title, const std::vector<std::string>& cells) {
        out << "<tr><th scope=\"row\">" << escapeXml(title) << "</th>";
        for (std::size_t w = 0; w < kWorlds; ++w) out << "<td>" << (w < cells.size() ? cells[w] : "") << "</td>";
        out << "</tr>";
    };
    // Per world, the average of a number counted as games by value.
    const auto averages = [&](const auto& perWorld) {
        // Each world's average divides by every game of the survey, as surveySummary does.
        std::vector<std::string> cells;
        for (const auto& games : perWorld) {
            std::int64_t sum = 0;
            for (const auto& [n, g] : games) sum += n * g;
            cells.push_back(average(sum, counts.games));
        }
        return cells;
    };
    row("Levels moved per game", averages(counts.movedLevels));
    row("Koopa Kid stomps (0: as the game has it)", averages(counts.koopaKidStomps));
    std::vector<std::string> quakes;
    for (const std::int64_t games : counts.earthquakes) quakes.push_back(percent(games, counts.games));
    row("Earthquake (% of games)", quakes);
    // Ends with the same route table and shortest games as the full route section.
    out << "</tbody></table></div>" << routeTable(counts) << shortestGames(counts, link);
    return out.str();
}

// --- two surveys side by side ------------------------------------------------

namespace {

// A change from A to B larger than chance explains: the two shares differ by
// more than kMarkedDeviations standard errors of their difference (the
// surveys' games pooled), so that a survey of a few games marks nothing by
// luck alone.
constexpr double kMarkedDeviations = 4.0;

// One line of the comparison: its subject and place, and the games with it under A and under B.
struct Compared {
    std::string subject;
    std::string where;
    std::int64_t gamesA = 0;
    std::int64_t gamesB = 0;
};

// Tests the difference of two shares with their pooled share. For example, A with 300 of 1000 and
// B with 400 of 1000 give a pooled share of 0.35 and an error of √(0.35 × 0.65 × 0.002) ≈ 0.0213.
// The difference of 0.1 exceeds 4 × 0.0213 ≈ 0.085, so the line is marked. An empty survey, or a
// pooled share of 0 or 1 (error 0), marks nothing.
bool marked(const Compared& line, std::int64_t totalA, std::int64_t totalB) {
    if (totalA == 0 || totalB == 0) return false;
    const double shareA = static_cast<double>(line.gamesA) / static_cast<double>(totalA);
    const double shareB = static_cast<double>(line.gamesB) / static_cast<double>(totalB);
    const double pooled = static_cast<double>(line.gamesA + line.gamesB) / static_cast<double>(totalA + totalB);
    const double error =
        std::sqrt(pooled * (1 - pooled) * (1 / static_cast<double>(totalA) + 1 / static_cast<double>(totalB)));
    return error > 0 && std::abs(shareB - shareA) > kMarkedDeviations * error;
}

// The change in percentage points, signed ("+12.3", "-4.0", "0.0").
std::string pointsChange(const Compared& line, std::int64_t totalA, std::int64_t totalB) {
    const auto share = [](std::int64_t games, std::int64_t total) {
        return total > 0 ? 100.0 * static_cast<double>(games) / static_cast<double>(total) : 0.0;
    };
    const double change = share(line.gamesB, totalB) - share(line.gamesA, totalA);
    char text[32];
    std::snprintf(text, sizeof text, "%+.1f", change);
    // A change that rounds to zero is written "0.0" without a sign, so the sign alone says whether
    // B is higher.
    return std::string(text) == "+0.0" || std::string(text) == "-0.0" ? "0.0" : text;
}

// Every line of both surveys: each item where A or B had it, then each
// level on each spot where A or B put it.
std::vector<Compared> comparedLines(const SurveyCounts& a, const SurveyCounts& b) {
    std::vector<Compared> lines;
    for (int code = 1; code < 256; ++code) {
        const auto item = static_cast<std::uint8_t>(code);
        const ItemWorlds withA = itemGames(a, item);
        const ItemWorlds withB = itemGames(b, item);
        const std::string name = itemName(code);
        const auto line = [&](std::string where, std::int64_t gamesA, std::int64_t gamesB) {
            if (gamesA != 0 || gamesB != 0) lines.push_back({name, std::move(where), gamesA, gamesB});
        };
        line("on a map or in a stage", withA.anywhere, withB.anywhere);
        for (std::size_t w = 0; w < kWorlds; ++w) {
            line("World " + std::to_string(w + 1) + " map", withA.byWorld[w], withB.byWorld[w]);
        }
        line("in stages", withA.inStages, withB.inStages);
        line("card game", withA.cardGame, withB.cardGame);
    }
    // Levels named by A's input (the same image: B's names are the same).
    const InputNames names(a.games > 0 ? a : b);
    // Keyed by (origin, spot), holding the games under A and under B. A level placed by only one
    // survey still gets a line, with 0 for the other.
    std::map<std::pair<std::array<int, 3>, std::pair<int, int>>, std::pair<std::int64_t, std::int64_t>> levels;
    const auto addLevels = [&](const SurveyCounts& counts, bool isB) {
        for (const auto& [origin, spots] : levelEnds(counts)) {
            for (const auto& [at, games] : spots) {
                auto& pair = levels[{origin, at}];
                (isB ? pair.second : pair.first) += games;
            }
        }
    };
    addLevels(a, false);
    addLevels(b, true);
    // Level lines come in key order: by origin, then by world and entry.
    for (const auto& [key, games] : levels) {
        const auto& [origin, at] = key;
        lines.push_back(
            {names.origin(origin), "in place of " + names.spot(at.first, at.second), games.first, games.second});
    }
    return lines;
}

// The seed range is computed as in the summary; an empty survey shows firstSeed to firstSeed.
std::string surveyLine(std::string_view letter, const SurveyCounts& counts) {
    return std::string(letter) + ": flags " + counts.flags + ", " + std::to_string(counts.games) +
           (counts.games == 1 ? " game" : " games") + " (seeds " + std::to_string(counts.firstSeed) + " to " +
           std::to_string(counts.firstSeed + (std::max<std::int64_t>(counts.games, 1) - 1)) + ")";
}

}  // namespace

// A table of the marked changes first, largest first, then two collapsed tables of every item line
// and every level line.
std::string surveyComparisonTables(const SurveyCounts& a, const SurveyCounts& b) {
    const std::vector<Compared> lines = comparedLines(a, b);
    std::ostringstream out;
    out << "<ul class=\"compared\"><li>" << escapeXml(surveyLine("A", a)) << "</li><li>"
        << escapeXml(surveyLine("B", b)) << "</li></ul>";
    // The level names come from one survey's input, so different images get a note that the names
    // are A's.
    if (a.imageFileCrc != b.imageFileCrc) {
        out << "<p>The two surveys are of different images (CRC-32 " << crcText(a.imageFileCrc) << " and "
            << crcText(b.imageFileCrc) << "): their levels are named after A's.</p>";
    }
    const auto table = [&](std::string_view caption, const std::vector<const Compared*>& rows) {
        out << "<div class=\"scroll\"><table class=\"odds compare\"><caption>" << escapeXml(caption)
            << "</caption><thead><tr><th scope=\"col\">What</th><th scope=\"col\">Where</th><th "
               "scope=\"col\">A (% of games)</th><th scope=\"col\">B (% of games)</th><th scope=\"col\">Change "
               "(points)</th></tr></thead><tbody>";
        for (const Compared* line : rows) {
            // Each row is tested against the surveys' whole game counts, the same totals its
            // shares use.
            const bool changed = marked(*line, a.games, b.games);
            const std::string change = pointsChange(*line, a.games, b.games);
            out << "<tr" << (changed ? " class=\"changed\"" : "") << "><th scope=\"row\">" << escapeXml(line->subject)
                << "</th><td>" << escapeXml(line->where) << "</td><td>" << percent(line->gamesA, a.games) << "</td><td>"
                << percent(line->gamesB, b.games) << "</td><td>";
            if (changed) {
                // ▲ when the change starts with '+' (B more often), otherwise ▼.
                out << "<strong>" << (change[0] == '+' ? "\u25B2 " : "\u25BC ") << change << "</strong>";
            } else {
                out << change;
            }
            out << "</td></tr>";
        }
        if (rows.empty()) out << "<tr><td colspan=\"5\">None.</td></tr>";
        out << "</tbody></table></div>";
    };
    // Pointers into lines, which lives until this function returns.
    std::vector<const Compared*> changed;
    for (const Compared& line : lines) {
        if (marked(line, a.games, b.games)) changed.push_back(&line);
    }
    // The sort key is the absolute difference of the shares (0 to 1). stable_sort keeps item lines
    // before level lines among ties.
    const auto size = [&](const Compared* line) {
        const double shareA = a.games > 0 ? static_cast<double>(line->gamesA) / static_cast<double>(a.games) : 0;
        const double shareB = b.games > 0 ? static_cast<double>(line->gamesB) / static_cast<double>(b.games) : 0;
        return std::abs(shareB - shareA);
    };
    std::stable_sort(changed.begin(), changed.end(),
                     [&](const Compared* x, const Compared* y) { return size(x) > size(y); });
    table(
        "What changes from A to B (\u25B2 more often, \u25BC less often under B; only changes larger than chance "
        "explains), the largest first",
        changed);
    std::vector<const Compared*> items;
    std::vector<const Compared*> levels;
    // Only level lines have a place starting "in place of ", so the prefix splits them from the
    // item lines.
    for (const Compared& line : lines) {
        (line.where.starts_with("in place of ") ? levels : items).push_back(&line);
    }
    out << "<details><summary>Every item, A and B</summary>";
    table("Share of games with at least one", items);
    out << "</details><details><summary>Every level, A and B</summary>";
    table("Share of games in which the level stands in place of another", levels);
    out << "</details>";
    return out.str();
}

// Its Content-Security-Policy allows only inline style; the comparison has no script or image. The
// changed rows are tinted by the rule appended to kStyle.
std::string surveyComparisonHtml(const SurveyCounts& a, const SurveyCounts& b) {
    std::ostringstream out;
    const std::string title = "Survey comparison: flags " + a.flags + " and flags " + b.flags;
    out << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
        << "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'\">"
        << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>" << escapeXml(title)
        << "</title><style>" << kStyle << "tr.changed{background:#fff3c4}</style></head><body><h1>" << escapeXml(title)
        << "</h1>" << surveyComparisonTables(a, b) << "</body></html>\n";
    return out.str();
}

}  // namespace brimvale::survey
