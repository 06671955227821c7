#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/game_options.h"
#include "core/image_identity.h"
#include "core/level_pointers.h"
#include "core/map_spot.h"
#include "steps/overworld/world_routes.h"
#include "steps/played_game.h"

// The survey: many games of one image and flags made in memory, their
// played-game views added up, so that a racer sees where items and levels
// can end up before racing a flag set. Only counts are kept (memory does not
// grow with the number of games), and adding up is a plain sum, so the
// result is the same whatever the number of threads or chunks.

namespace brimvale::survey {

// How many games held each byte value (item code, kind, music...) at a place.
using Tally = std::array<std::int64_t, 256>;

// The first seeds (the smallest) of the games in which something happened,
// at most kExampleSeeds of them, in order: the games a racer opens to see
// it. Memory does not grow with the survey, and merging keeps the smallest,
// so they are the survey's first whatever the threads.
inline constexpr std::size_t kExampleSeeds = 5;
class ExampleSeeds {
public:
    void add(std::int64_t seed);
    void merge(const ExampleSeeds& other);
    std::span<const std::int64_t> seeds() const { return {seeds_.data(), size_}; }

private:
    std::array<std::int64_t, kExampleSeeds> seeds_{};
    std::size_t size_ = 0;
};
// The examples of each value of a tally that some game held.
using TallyExamples = std::map<std::uint8_t, ExampleSeeds>;

// Games by key, kept in key order in one block of memory: a survey looks a
// key up for every spot of every game, and the few keys of one spot are
// found faster side by side than in a tree's scattered nodes.
template <class Key>
class SortedCounts {
public:
    using Entry = std::pair<Key, std::int64_t>;
    // The games of key, made 0 when it is new.
    std::int64_t& operator[](const Key& key) {
        auto at = std::lower_bound(entries_.begin(), entries_.end(), key,
                                   [](const Entry& entry, const Key& k) { return entry.first < k; });
        if (at == entries_.end() || at->first != key) at = entries_.insert(at, Entry{key, 0});
        return at->second;
    }
    typename std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    typename std::vector<Entry>::const_iterator end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
};

// A level spot of the world level tables: how often another level stood on
// it, and which levels it held (their origins) how often.
struct SpotCounts {
    MapSpot spot;
    std::int64_t moved = 0;
    // (world of the origin spot, its entry, lost level number or 0) -> games;
    // a world's airship is (world, kAirshipEntry, 0)
    SortedCounts<std::array<int, 3>> origins;
    // The first games in which it held each of them.
    std::map<std::array<int, 3>, ExampleSeeds> originExamples;
};
inline constexpr int kAirshipEntry = -1;

// An overworld pipe pair: screen, row and column of one end, then of the
// other, the smaller end first.
using PipeLink = std::array<int, 6>;

// How many example seeds are kept for each world and number of levels.
inline constexpr std::size_t kRouteExampleSeeds = 5;

// The ways through the worlds of the games (their routes as the generator
// read them from each game made, with no item): per world, games by the
// fewest levels it needs, and the games in which no way was found on the
// image (a map the route finder cannot walk); games by the sum over the
// eight worlds, of the games in which every world has a way; and, per world
// and number of levels, the first seeds of the survey in which the world
// needs exactly that many (at most kRouteExampleSeeds: the smallest seeds,
// whatever the order the threads made them in).
struct RouteLengths {
    std::array<std::map<int, std::int64_t>, kWorlds> levels;
    std::array<std::int64_t, kWorlds> notFound{};
    std::map<int, std::int64_t> totals;
    std::array<std::map<int, std::vector<std::int64_t>>, kWorlds> examples;

    void add(std::int64_t seed, const std::array<overworld::WorldRoute, 8>& routes);
    void merge(const RouteLengths& other);
};

// The first seeds of the survey (at most kRouteExampleSeeds, smallest
// first) in which world (1 to 8) needs atMost levels or fewer.
std::vector<std::int64_t> routeExamples(const RouteLengths& routes, int world, int atMost);

// The added-up played games. Every member is a count of games; merging two
// is adding them member by member.
struct SurveyCounts {
    // What was surveyed (the same in every part that is merged).
    std::string flags;
    std::int64_t firstSeed = 0;
    std::uint32_t imageCrc = 0;      // without the header, as the known dumps are named
    std::uint32_t imageFileCrc = 0;  // of the whole file: the one people read
    std::string imageName;
    // What every game's input holds, from the first game: the level behind
    // every entry of the world level tables (to name them) and each map
    // object's start.
    std::array<std::vector<LevelPointers>, kWorlds> inputLevels;
    std::array<std::array<MapSpot, kMapObjectSlotCount>, kWorlds> objectStarts{};

    std::int64_t games = 0;

    // The item of every item place: the chests of the map objects (World 1
    // to 8, slot 0 to 8), the stage chests, the Warp Whistle places and the
    // Princess's gifts (Worlds 1 to 7), and the card game's prizes by face.
    std::array<std::array<Tally, kMapObjectSlotCount>, kWorlds> objectItems{};
    std::array<Tally, 4> stageChestItems{};
    std::array<Tally, 2> whistleItems{};
    std::array<Tally, 7> giftItems{};
    std::array<Tally, 6> cardPrizes{};
    // The first games in which each of those places held each item.
    std::array<std::array<TallyExamples, kMapObjectSlotCount>, kWorlds> objectItemExamples;
    std::array<TallyExamples, 4> stageChestExamples;
    std::array<TallyExamples, 2> whistleExamples;
    std::array<TallyExamples, 7> giftExamples;
    std::array<TallyExamples, 6> cardPrizeExamples;
    Tally anchorItems{};  // the item the anchor acts like (0: none chosen)
    // Games in which each item was there at least once: on any map or in
    // any stage, on each world's map (its map objects and its gift), in
    // stages (stage chests and Warp Whistle places) and among the card
    // game's prizes.
    Tally gamesWithItem{};
    std::array<Tally, kWorlds> gamesWithItemOnMap{};
    Tally gamesWithItemInStages{};
    Tally gamesWithCardPrize{};
    // The kind of every map object.
    std::array<std::array<Tally, kMapObjectSlotCount>, kWorlds> objectKinds{};
    // Every spot of the world level tables, World 1 to 8, in table order.
    std::array<std::vector<SpotCounts>, kWorlds> levels;
    // Games by number of moved levels, per world.
    std::array<std::map<int, std::int64_t>, kWorlds> movedLevels;
    // Games by overworld pipe pair, per world.
    std::array<std::map<PipeLink, std::int64_t>, kWorlds> pipeLinks;
    // The Koopa Kids of Worlds 1 to 7: games by stomps (0: as the game has
    // it), and games in which each shakes the ground.
    std::array<std::map<int, std::int64_t>, 7> koopaKidStomps;
    std::array<std::int64_t, 7> earthquakes{};
    // Stage header (file offset) -> games by music code (0 to 15).
    std::map<std::int64_t, std::array<std::int64_t, 16>> music;
    // The ways through the worlds.
    RouteLengths routes;

    // Adds the played-game view of the game of one seed. The games of one
    // SurveyCounts are added in the order of their seeds (merging then
    // takes any order): the examples are the first ones added.
    void add(const PlayedGame& game, std::int64_t seed);
    // Adds another survey's counts (of other seeds of the same survey).
    void merge(const SurveyCounts& other);
};

// Where an item was found how often: on each world's map (index 0 is World
// 1: its map objects' chests and the Princess's gift after its castle), in
// stages (the stage chests and the Warp Whistle places, whose world follows
// their level) and among the card game's prizes.
struct ItemWorlds {
    std::array<std::int64_t, kWorlds> byWorld{};
    std::int64_t inStages = 0;
    std::int64_t cardGame = 0;
    std::int64_t anywhere = 0;  // on the maps and in stages (the card game apart)
};
// The copies of an item found there in all the games.
ItemWorlds itemWorlds(const SurveyCounts& counts, std::uint8_t item);
// The games in which the item was there at least once.
ItemWorlds itemGames(const SurveyCounts& counts, std::uint8_t item);

// Runs games firstSeed .. firstSeed+count-1 in memory one batch at a time
// (single thread): the page calls it chunk by chunk.
class SurveyRun {
public:
    SurveyRun(const PreparedImage& input, std::string flags, GameOptions options, std::int64_t firstSeed,
              std::int64_t count);
    ~SurveyRun();
    SurveyRun(const SurveyRun&) = delete;
    SurveyRun& operator=(const SurveyRun&) = delete;

    // Runs up to `games` more; returns how many are done in all. Throws
    // GenerationError when a game cannot be made (the image is refused).
    std::int64_t advance(std::int64_t games);
    bool finished() const;
    std::int64_t done() const;
    std::int64_t total() const;
    const SurveyCounts& counts() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Starts a thread running work (std::thread's constructor when empty); it
// throws, as std::thread does, when the system has no thread to give.
using ThreadStarter = std::function<std::thread(std::function<void()>)>;

// All of it, on `threads` threads (0: the machine's cores); progress(done,
// total) returns false to cancel: the games already begun are finished, and
// the counts are those of the survey of the first counts.games seeds (fewer
// than count; none when cancelled at once). A thread that cannot be
// started leaves its share to the threads that did start, or, when none
// did, to the calling thread. Throws GenerationError when a game cannot be
// made.
std::optional<SurveyCounts> runSurvey(const PreparedImage& input, const std::string& flags,
                                      const GameOptions& options, std::int64_t firstSeed, std::int64_t count,
                                      int threads, const std::function<bool(std::int64_t, std::int64_t)>& progress,
                                      const ThreadStarter& startThread = {});

// The most games one survey runs.
inline constexpr std::int64_t kMaxSurveyGames = 1'000'000;

// The address that opens the game of one seed of the survey (its flags,
// music and colour): a report's examples link to it. Empty (or an empty
// address): the seeds are plain text.
using SeedLink = std::function<std::string(std::int64_t)>;
// Every seed of the survey's examples, each once, in order. The HTML tells
// a line's examples as their seeds in an element of class "seeds"; the
// report's few lines of script make each a link from one table of these
// seeds' addresses (a page from its own), so that a seed's link is written
// once however many lines it is an example of.
std::vector<std::int64_t> exampleSeeds(const SurveyCounts& counts);

std::string surveyJson(const SurveyCounts& counts);     // matches docs/survey.schema.json
// The odds as a table for spreadsheets: every item anywhere, per world, in
// stages, in the card game and per place, then every level per spot.
std::string surveyCsv(const SurveyCounts& counts);
std::string surveySummary(const SurveyCounts& counts);  // the short text for people the command line prints
// The summary as tables (an HTML fragment): its first line, the odds of the
// items it tells, the per-world figures, and the fewest levels of each
// world as a table shaded by share, with each world's shortest games.
std::string surveySummaryHtml(const SurveyCounts& counts, const SeedLink& link = {});
// The whole self-contained report. The maps are drawn for an image that
// known names (a test names its synthetic one).
std::string surveyHtml(const SurveyCounts& counts, std::span<const std::uint8_t> playerImage, const SeedLink& link = {},
                       std::span<const KnownImage> known = kKnownImages);
// The ways through (an HTML fragment): each world's fewest levels as a
// table shaded by share, the sum over the worlds as a bar chart, and for
// each world and number of levels seen the first games that take that many
// or fewer.
std::string surveyRoutesHtml(const SurveyCounts& counts, const SeedLink& link = {});
// The games of the survey in which world (1 to 8) takes atMost levels or
// fewer (the first kRouteExampleSeeds), as a list of links (an HTML
// fragment), or a sentence saying there are none.
std::string routeExamplesHtml(const SurveyCounts& counts, int world, int atMost, const SeedLink& link = {});
// One picture for one item: the world maps drawn from the player's image
// with each place of that item shaded by how often it is there, the bar
// chart of its worlds and its places with their first games (an HTML
// fragment, self-contained).
std::string surveyItemPicture(const SurveyCounts& counts, std::span<const std::uint8_t> playerImage,
                              std::uint8_t item, std::span<const KnownImage> known = kKnownImages);
// Where every level ends up and what every spot holds, each line with its
// first games (an HTML fragment).
std::string surveyLevelTables(const SurveyCounts& counts);
// Two surveys side by side, A and B (two flag sets or options of one
// image): the share of games of every item anywhere, on each world's map,
// in stages and in the card game, and of every level on every spot, under
// each, with the change from A to B; a change larger than chance explains
// at the surveys' sizes is marked, and listed first. As an HTML fragment
// (the page's) and as a whole self-contained report.
std::string surveyComparisonTables(const SurveyCounts& a, const SurveyCounts& b);
std::string surveyComparisonHtml(const SurveyCounts& a, const SurveyCounts& b);
// The items the report and the page offer to choose (code and name),
// racers' favourites first.
std::vector<std::pair<std::uint8_t, std::string>> surveyItemChoices();

}  // namespace brimvale::survey
