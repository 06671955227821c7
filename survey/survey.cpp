/*
 * Surveys many generated games. Each seed from a first seed on is generated, its played game is
 * tallied into a SurveyCounts, and a few of the smallest seeds for each value are kept as
 * examples. Counts from separate makers are combined with merge. SurveyRun makes games a few at a
 * time on the calling thread. runSurvey hands out chunks of seeds to worker threads, each filling
 * its own SurveyCounts, and merges them once every thread has ended. A cancelled survey still
 * finishes each chunk it took, so its counts cover the first seeds of the range.
 */
#include "survey/survey.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <limits>
#include <stdexcept>
#include <mutex>
#include <thread>

#include "core/generation_error.h"
#include "generator/brimvale_generator.h"
#include "generator/generation_record.h"

namespace brimvale::survey {

namespace {

// Adds each place's tally into the same place of into, value by value. from must have at least as
// many places as into, and each of its tallies at least as many values.
void addTallies(std::span<Tally> into, std::span<const Tally> from) {
    for (std::size_t i = 0; i < into.size(); ++i) {
        for (std::size_t v = 0; v < into[i].size(); ++v) {
            into[i][v] += from[i][v];
        }
    }
}

template <class Counts>
void addMap(Counts& into, const Counts& from) {
    // A key found only in from starts at zero in into through operator[] before its games are
    // added.
    for (const auto& [key, games] : from) {
        into[key] += games;
    }
}

// The distinct items of one game at some places, nothing (code 0) left out.
class ItemSet {
public:
    // seen_ turns a repeated item into a no-op, so each code is counted at most once per set, and
    // code 0 is never taken. The 256 slots hold all 255 nonzero codes, so codes_ cannot overflow.
    void add(std::uint8_t item) {
        if (item != 0 && !seen_[item]) {
            seen_[item] = true;
            codes_[size_++] = item;
        }
    }
    // Adds one per distinct item, so a tally built this way counts games holding an item, not
    // copies of it.
    void countInto(Tally& tally) const {
        for (std::size_t i = 0; i < size_; ++i) ++tally[codes_[i]];
    }

private:
    std::array<bool, 256> seen_{};
    std::array<std::uint8_t, 256> codes_{};
    std::size_t size_ = 0;
};

// The games one thread makes before it asks for more: small enough that the
// threads end together, large enough that asking costs nothing.
constexpr std::int64_t kChunk = 64;

}  // namespace

// Keeps the smallest seeds in ascending order, up to seeds_.size() of them. When the list is full,
// a seed no smaller than the largest is dropped; otherwise the last slot is reused and the seed
// sinks into place by insertion. With room for 3 and 5, 9, 12 kept, adding 7 gives 5, 7, 9.
void ExampleSeeds::add(std::int64_t seed) {
    if (size_ == seeds_.size() && seed >= seeds_.back()) return;
    std::size_t at = size_ < seeds_.size() ? size_++ : size_ - 1;
    for (; at > 0 && seeds_[at - 1] > seed; --at) seeds_[at] = seeds_[at - 1];
    seeds_[at] = seed;
}

// Re-adds each of other's seeds, so the result is the smallest seeds of both lists together.
void ExampleSeeds::merge(const ExampleSeeds& other) {
    for (const std::int64_t seed : other.seeds()) add(seed);
}

namespace {

// Counts a game's value at a place; the place's first games of a value are
// its examples (once the tally passes kExampleSeeds, the later seeds of
// this SurveyCounts are never among them).
void countAt(Tally& tally, TallyExamples& examples, std::uint8_t value, std::int64_t seed) {
    // The comparison uses the count after this game. With kExampleSeeds of 3, the fourth and later
    // games of a value offer no seed.
    if (++tally[value] <= static_cast<std::int64_t>(kExampleSeeds)) examples[value].add(seed);
}

// For each place, every value's seeds in from merge into into's list for that value, which is
// created if absent. Only the smallest seeds survive, whichever part counted them.
void mergeExamples(std::span<TallyExamples> into, std::span<const TallyExamples> from) {
    for (std::size_t i = 0; i < into.size(); ++i) {
        for (const auto& [value, seeds] : from[i]) into[i][value].merge(seeds);
    }
}

}  // namespace

// Counts one game in three passes. First the item at each map object, stage chest, whistle place,
// princess gift and card prize, with examples. Then the per-game presence of items. Then level
// origins, pipe links, Koopa Kid results and stage music.
void SurveyCounts::add(const PlayedGame& game, std::int64_t seed) {
    ++games;
    for (std::size_t w = 0; w < game.mapObjects.size(); ++w) {
        for (std::size_t s = 0; s < game.mapObjects[w].size(); ++s) {
            const MapObjectAt& object = game.mapObjects[w][s];
            countAt(objectItems[w][s], objectItemExamples[w][s], object.chest.item, seed);
            ++objectKinds[w][s][object.kind];
        }
    }
    for (std::size_t i = 0; i < game.stageChests.size(); ++i) {
        countAt(stageChestItems[i], stageChestExamples[i], game.stageChests[i].item, seed);
    }
    for (std::size_t i = 0; i < game.whistlePlaces.size(); ++i) {
        countAt(whistleItems[i], whistleExamples[i], game.whistlePlaces[i].item, seed);
    }
    for (std::size_t i = 0; i < game.princessGifts.size(); ++i) {
        countAt(giftItems[i], giftExamples[i], game.princessGifts[i].item, seed);
    }
    for (std::size_t i = 0; i < game.cardPrizes.size(); ++i) {
        countAt(cardPrizes[i], cardPrizeExamples[i], game.cardPrizes[i].item, seed);
    }
    // A game without an anchor item is counted under code 0.
    ++anchorItems[game.anchorItem.value_or(0)];

    // anywhere gathers every place's item across all worlds, so a game adds at most one to
    // gamesWithItem per item, however many copies it holds.
    ItemSet anywhere;
    for (std::size_t w = 0; w < game.mapObjects.size(); ++w) {
        ItemSet onMap;
        for (const MapObjectAt& object : game.mapObjects[w]) onMap.add(object.chest.item);
        // A world's princess gift counts as on that world's map. The bound check covers games with
        // fewer gifts than map worlds.
        if (w < game.princessGifts.size()) onMap.add(game.princessGifts[w].item);
        onMap.countInto(gamesWithItemOnMap[w]);
        for (const MapObjectAt& object : game.mapObjects[w]) anywhere.add(object.chest.item);
        if (w < game.princessGifts.size()) anywhere.add(game.princessGifts[w].item);
    }
    // Stage chests and whistle places share one set, so an item found in both counts once in
    // gamesWithItemInStages.
    ItemSet inStages;
    for (const auto& chest : game.stageChests) inStages.add(chest.item);
    for (const auto& place : game.whistlePlaces) inStages.add(place.item);
    for (const auto& chest : game.stageChests) anywhere.add(chest.item);
    for (const auto& place : game.whistlePlaces) anywhere.add(place.item);
    inStages.countInto(gamesWithItemInStages);
    anywhere.countInto(gamesWithItem);
    ItemSet prizes;
    for (const auto& prize : game.cardPrizes) prizes.add(prize.item);
    prizes.countInto(gamesWithCardPrize);

    for (std::size_t w = 0; w < game.levels.size(); ++w) {
        std::vector<SpotCounts>& spots = levels[w];
        // A world's spot list grows to the most levels any game has shown and never shrinks.
        if (spots.size() < game.levels[w].size()) spots.resize(game.levels[w].size());
        int moved = 0;
        for (std::size_t e = 0; e < game.levels[w].size(); ++e) {
            const LevelAt& level = game.levels[w][e];
            SpotCounts& spot = spots[e];
            spot.spot = level.spot;
            // Worlds are numbered from 1 here and entries from 0. A level whose origin is not its
            // own entry counts as moved.
            if (!level.origin.isOwnLevelOf({static_cast<int>(w + 1), static_cast<int>(e)})) {
                ++spot.moved;
                ++moved;
            }
            // The origin key is {0, 0, lost level} for a lost level and {airship, kAirshipEntry,
            // 0} for an airship; otherwise it is {world, entry, 0}. The lost level is tested
            // first, so it wins when both fields are set.
            const std::array<int, 3> origin =
                level.origin.lostLevel != 0 ? std::array<int, 3>{0, 0, level.origin.lostLevel}
                : level.origin.airship != 0 ? std::array<int, 3>{level.origin.airship, kAirshipEntry, 0}
                                            : std::array<int, 3>{level.origin.from.world, level.origin.from.entry, 0};
            // As in countAt, only the first kExampleSeeds games of each origin at a spot offer
            // their seed.
            if (++spot.origins[origin] <= static_cast<std::int64_t>(kExampleSeeds)) {
                spot.originExamples[origin].add(seed);
            }
        }
        // movedLevels[w] counts games by how many of the world's levels moved.
        ++movedLevels[w][moved];
        for (const auto& pair : game.pipes[w]) {
            // A pipe pair is stored with its smaller end first, by screen, then row, then column.
            // The same two pipes thus share one key whichever way round they come: ends (3,2,1)
            // and (1,5,5) become (1,5,5,3,2,1).
            PipeLink link{pair[0].screen, pair[0].row, pair[0].column, pair[1].screen, pair[1].row, pair[1].column};
            if (std::array<int, 3>{link[3], link[4], link[5]} < std::array<int, 3>{link[0], link[1], link[2]}) {
                link = {link[3], link[4], link[5], link[0], link[1], link[2]};
            }
            ++pipeLinks[w][link];
        }
    }
    for (std::size_t k = 0; k < game.koopaKids.size(); ++k) {
        ++koopaKidStomps[k][game.koopaKids[k].stomps];
        if (game.koopaKids[k].earthquake) ++earthquakes[k];
    }
    for (const StageMusicAt& stage : game.music) {
        // Only the low four bits of the music byte are counted, per stage header.
        ++music[stage.header][stage.music & 0x0F];
    }
}

// --- the way through ----------------------------------------------------------

namespace {

// Seeds into a list kept to the smallest kRouteExampleSeeds, in order.
void keepFirstSeeds(std::vector<std::int64_t>& seeds, std::span<const std::int64_t> more) {
    seeds.insert(seeds.end(), more.begin(), more.end());
    // Sorting and removing duplicates before the cut leaves the kRouteExampleSeeds smallest
    // distinct seeds.
    std::sort(seeds.begin(), seeds.end());
    seeds.erase(std::unique(seeds.begin(), seeds.end()), seeds.end());
    if (seeds.size() > kRouteExampleSeeds) seeds.resize(kRouteExampleSeeds);
}

}  // namespace

// A world with no finishable route is counted in notFound and keeps the game out of totals, so
// totals only counts games in which every world finishes.
void RouteLengths::add(std::int64_t seed, const std::array<overworld::WorldRoute, 8>& routes) {
    int total = 0;
    bool every = true;
    for (std::size_t w = 0; w < routes.size(); ++w) {
        const overworld::WorldRoute& route = routes[w];
        if (!route.finishable) {
            ++notFound[w];
            every = false;
            continue;
        }
        ++levels[w][route.panels];
        total += route.panels;
        std::vector<std::int64_t>& seeds = examples[w][route.panels];
        // The seed is merged only when the list has room or the seed is below its largest, which
        // spares a sort for most games.
        if (seeds.size() < kRouteExampleSeeds || seed < seeds.back()) {
            keepFirstSeeds(seeds, std::span<const std::int64_t>(&seed, 1));
        }
    }
    if (every) ++totals[total];
}

void RouteLengths::merge(const RouteLengths& other) {
    for (std::size_t w = 0; w < levels.size(); ++w) {
        addMap(levels[w], other.levels[w]);
        notFound[w] += other.notFound[w];
        for (const auto& [panels, seeds] : other.examples[w]) keepFirstSeeds(examples[w][panels], seeds);
    }
    addMap(totals, other.totals);
}

// Gathers, for a world numbered from 1, the example seeds of each route length up to atMost,
// keeping the smallest. A world out of range gives an empty list. Lengths are walked in the map's
// order, stopping at the first one above atMost.
std::vector<std::int64_t> routeExamples(const RouteLengths& routes, int world, int atMost) {
    std::vector<std::int64_t> seeds;
    if (world < 1 || world > kWorlds) return seeds;
    for (const auto& [panels, some] : routes.examples[static_cast<std::size_t>(world - 1)]) {
        if (panels > atMost) break;
        keepFirstSeeds(seeds, some);
    }
    return seeds;
}

// The input description comes from the first part that made any game, since describeInput fills it
// only when a part makes its first game. A part with no games leaves it untouched.
void SurveyCounts::merge(const SurveyCounts& other) {
    if (games == 0 && other.games > 0) {
        imageCrc = other.imageCrc;
        imageFileCrc = other.imageFileCrc;
        imageName = other.imageName;
        inputLevels = other.inputLevels;
        objectStarts = other.objectStarts;
    }
    games += other.games;
    for (std::size_t w = 0; w < objectItems.size(); ++w) {
        addTallies(objectItems[w], other.objectItems[w]);
        addTallies(objectKinds[w], other.objectKinds[w]);
    }
    addTallies(stageChestItems, other.stageChestItems);
    addTallies(whistleItems, other.whistleItems);
    addTallies(giftItems, other.giftItems);
    addTallies(cardPrizes, other.cardPrizes);
    for (std::size_t w = 0; w < objectItemExamples.size(); ++w) {
        mergeExamples(objectItemExamples[w], other.objectItemExamples[w]);
    }
    mergeExamples(stageChestExamples, other.stageChestExamples);
    mergeExamples(whistleExamples, other.whistleExamples);
    mergeExamples(giftExamples, other.giftExamples);
    mergeExamples(cardPrizeExamples, other.cardPrizeExamples);
    // A single tally is passed as a one-element span, so addTallies serves it too.
    addTallies(std::span<Tally>(&anchorItems, 1), std::span<const Tally>(&other.anchorItems, 1));
    addTallies(std::span<Tally>(&gamesWithItem, 1), std::span<const Tally>(&other.gamesWithItem, 1));
    addTallies(gamesWithItemOnMap, other.gamesWithItemOnMap);
    addTallies(std::span<Tally>(&gamesWithItemInStages, 1), std::span<const Tally>(&other.gamesWithItemInStages, 1));
    addTallies(std::span<Tally>(&gamesWithCardPrize, 1), std::span<const Tally>(&other.gamesWithCardPrize, 1));
    for (std::size_t w = 0; w < levels.size(); ++w) {
        // levels grows to the longer list, so each of other's spots has a place to add into, and
        // takes other's spot value.
        if (levels[w].size() < other.levels[w].size()) levels[w].resize(other.levels[w].size());
        for (std::size_t e = 0; e < other.levels[w].size(); ++e) {
            levels[w][e].spot = other.levels[w][e].spot;
            levels[w][e].moved += other.levels[w][e].moved;
            addMap(levels[w][e].origins, other.levels[w][e].origins);
            for (const auto& [origin, seeds] : other.levels[w][e].originExamples) {
                levels[w][e].originExamples[origin].merge(seeds);
            }
        }
        addMap(movedLevels[w], other.movedLevels[w]);
        addMap(pipeLinks[w], other.pipeLinks[w]);
    }
    for (std::size_t k = 0; k < koopaKidStomps.size(); ++k) {
        addMap(koopaKidStomps[k], other.koopaKidStomps[k]);
        earthquakes[k] += other.earthquakes[k];
    }
    // Music is added per header, creating a header not seen before; within a header, codes are
    // added position by position.
    for (const auto& [header, codes] : other.music) {
        auto& into = music[header];
        for (std::size_t c = 0; c < codes.size(); ++c) into[c] += codes[c];
    }
    routes.merge(other.routes);
}

// Counts copies of an item, not games. Map objects and the princess gift count per world, stage
// chests and whistle places together, card prizes apart. anywhere is the worlds plus the stages
// and leaves the card game out.
ItemWorlds itemWorlds(const SurveyCounts& counts, std::uint8_t item) {
    ItemWorlds worlds;
    for (std::size_t w = 0; w < counts.objectItems.size(); ++w) {
        for (const Tally& slot : counts.objectItems[w]) worlds.byWorld[w] += slot[item];
    }
    for (std::size_t w = 0; w < counts.giftItems.size(); ++w) worlds.byWorld[w] += counts.giftItems[w][item];
    for (const Tally& place : counts.stageChestItems) worlds.inStages += place[item];
    for (const Tally& place : counts.whistleItems) worlds.inStages += place[item];
    for (const Tally& face : counts.cardPrizes) worlds.cardGame += face[item];
    for (const std::int64_t copies : worlds.byWorld) worlds.anywhere += copies;
    worlds.anywhere += worlds.inStages;
    return worlds;
}

// The same breakdown in games that hold the item at least once, read from the presence tallies
// SurveyCounts::add fills.
ItemWorlds itemGames(const SurveyCounts& counts, std::uint8_t item) {
    ItemWorlds worlds;
    for (std::size_t w = 0; w < kWorlds; ++w) worlds.byWorld[w] = counts.gamesWithItemOnMap[w][item];
    worlds.inStages = counts.gamesWithItemInStages[item];
    worlds.cardGame = counts.gamesWithCardPrize[item];
    worlds.anywhere = counts.gamesWithItem[item];
    return worlds;
}

// --- running ----------------------------------------------------------------

namespace {

// What stays the same for every game of a survey, taken from the first
// game's record: the names of the input's levels and the map objects' starts.
void describeInput(SurveyCounts& counts, const GenerationRecord& record) {
    counts.imageCrc = record.imageCrc;
    counts.imageFileCrc = record.imageFileCrc;
    counts.imageName = record.imageName;
    counts.inputLevels = record.inputLevels;
    // Map object starts are stored flat with kMapObjectSlotCount per world, so index i is world i
    // / kMapObjectSlotCount, slot i % kMapObjectSlotCount.
    for (std::size_t i = 0; i < record.input.mapObjectScreens.size(); ++i) {
        counts.objectStarts[i / kMapObjectSlotCount][i % kMapObjectSlotCount] = {
            record.input.mapObjectScreens[i], record.input.mapObjectRows[i], record.input.mapObjectColumns[i]};
    }
}

// One thread's games: a generator, an output buffer and a record, reused.
class Maker {
public:
    // input, flags and options are held as references, not copies, so they must outlive the Maker.
    // The generator is given a pointer to record_, which make reads back after each game.
    Maker(const PreparedImage& input, const std::string& flags, const GameOptions& options)
        : input_(input), flags_(flags), options_(options) {
        generator_.setRecord(&record_);
    }

    void make(std::int64_t seed, SurveyCounts& counts) {
        // A failed generation becomes a GenerationError carrying the generator's message and kind,
        // and that ends a survey.
        if (!generator_.randomizeImageInto(input_, output_, seed, flags_, options_)) {
            throw GenerationError(generator_.lastError(), generator_.lastErrorKind());
        }
        // Runs on the first game of each counts object, so every thread's part carries the input
        // description.
        if (counts.games == 0) describeInput(counts, record_);
        // record_ now holds this seed's game and is read before the next make overwrites it.
        counts.add(playedGame(record_), seed);
        counts.routes.add(seed, generator_.worldRoutes());
    }

private:
    const PreparedImage& input_;
    const std::string& flags_;
    const GameOptions& options_;
    BrimvaleGenerator generator_;
    std::vector<std::uint8_t> output_;
    GenerationRecord record_;
};

SurveyCounts emptyCounts(const std::string& flags, std::int64_t firstSeed) {
    SurveyCounts counts;
    counts.flags = flags;
    counts.firstSeed = firstSeed;
    return counts;
}

// The last seed is firstSeed + count - 1. Comparing firstSeed with max - (count - 1) avoids
// forming that sum when it would overflow: with count 10, firstSeed max - 8 is refused and max - 9
// passes.
void checkRange(std::int64_t firstSeed, std::int64_t count) {
    if (count < 0 || count > kMaxSurveyGames) {
        throw std::invalid_argument("a survey runs 0 to " + std::to_string(kMaxSurveyGames) + " games");
    }
    if (count > 0 && firstSeed > std::numeric_limits<std::int64_t>::max() - (count - 1)) {
        throw std::invalid_argument("the survey's last seed is beyond the largest seed");
    }
}

}  // namespace

// maker is declared last, so it is built after input, flags and options, to which it refers. The
// constructor assigns those members later, and the maker reads the new values. State lives on the
// heap behind state_, so those addresses do not change with the SurveyRun object.
struct SurveyRun::State {
    PreparedImage input;
    std::string flags;
    GameOptions options;
    std::int64_t firstSeed = 0;
    std::int64_t count = 0;
    std::int64_t done = 0;
    SurveyCounts counts;
    Maker maker{input, flags, options};
};

SurveyRun::SurveyRun(const PreparedImage& input, std::string flags, GameOptions options, std::int64_t firstSeed,
                     std::int64_t count) {
    checkRange(firstSeed, count);
    state_ = std::make_unique<State>();
    state_->input = input;
    state_->flags = std::move(flags);
    state_->options = options;
    state_->firstSeed = firstSeed;
    state_->count = count;
    state_->counts = emptyCounts(state_->flags, firstSeed);
}

SurveyRun::~SurveyRun() = default;

// Makes up to games more games on the calling thread, from the next seed on, and returns the
// number done. A negative count makes none, and the count is cut at the end: with 100 games, 95
// done and 10 asked, it makes 5.
std::int64_t SurveyRun::advance(std::int64_t games) {
    State& s = *state_;
    const std::int64_t end = s.done + std::clamp<std::int64_t>(games, 0, s.count - s.done);
    for (; s.done < end; ++s.done) {
        s.maker.make(s.firstSeed + s.done, s.counts);
    }
    return s.done;
}

bool SurveyRun::finished() const { return state_->done == state_->count; }
std::int64_t SurveyRun::done() const { return state_->done; }
std::int64_t SurveyRun::total() const { return state_->count; }
const SurveyCounts& SurveyRun::counts() const { return state_->counts; }

std::optional<SurveyCounts> runSurvey(const PreparedImage& input, const std::string& flags,
                                      const GameOptions& options, std::int64_t firstSeed, std::int64_t count,
                                      int threads, const std::function<bool(std::int64_t, std::int64_t)>& progress,
                                      const ThreadStarter& startThread) {
    checkRange(firstSeed, count);
    // Zero or fewer threads means one per hardware thread, and at least one.
    if (threads <= 0) threads = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
    // The chunk count rounds up: 130 games make 3 chunks, the last holding 2 games. No more
    // threads start than there are chunks.
    const std::int64_t chunks = (count + kChunk - 1) / kChunk;
    threads = static_cast<int>(std::clamp<std::int64_t>(chunks, 1, threads));

    std::atomic<std::int64_t> nextChunk{0};
    std::atomic<std::int64_t> done{0};
    std::atomic<bool> stop{false};    // no more chunks are taken: cancelled or failed
    std::atomic<bool> failed{false};  // not even the games of the chunks taken
    std::mutex mutex;
    std::condition_variable finished;
    // running counts threads still inside work. It starts at the planned number and is lowered
    // below for threads that never started.
    int running = threads;
    std::exception_ptr failure;
    // Each thread fills its own part, so counting needs no lock. The parts are merged only after
    // every thread is joined.
    std::vector<SurveyCounts> parts(static_cast<std::size_t>(threads), emptyCounts(flags, firstSeed));

    // asking: the calling thread's own work, which tells progress itself
    // between chunks (when no other thread could be started).
    const auto work = [&](SurveyCounts& part, bool asking) {
        try {
            Maker maker(input, flags, options);
            // A chunk taken is made whole (unless a game fails), so that a
            // cancelled survey holds every game of the seeds it reached.
            while (!stop) {
                // The atomic post-increment gives each chunk to exactly one thread. A thread whose
                // number is past the last chunk leaves the loop.
                const std::int64_t chunk = nextChunk++;
                if (chunk >= chunks) break;
                const std::int64_t from = chunk * kChunk;
                const std::int64_t to = std::min(count, from + kChunk);
                // A failure on another thread cuts this chunk short. Its counts are then
                // discarded, since the failure is rethrown.
                for (std::int64_t i = from; i < to && !failed; ++i) {
                    maker.make(firstSeed + i, part);
                    ++done;
                }
                // Only the calling thread, working alone, reports progress here. A false answer
                // stops further chunks from being taken.
                if (asking && progress && !stop && !progress(done.load(), count)) stop = true;
            }
        } catch (...) {
            const std::lock_guard lock(mutex);
            // The first failure is kept and later ones are dropped.
            if (!failure) failure = std::current_exception();
            failed = true;
            stop = true;
        }
        // Every way out of work, normal or failed, lowers running under the lock and wakes the
        // waiting thread.
        const std::lock_guard lock(mutex);
        --running;
        finished.notify_all();
    };

    // Every thread that started is joined, whatever happens after it.
    struct Pool {
        std::vector<std::thread> threads;
        // Joins on every way out, including a throw, since destroying a joinable std::thread ends
        // the program.
        ~Pool() {
            for (std::thread& thread : threads) {
                if (thread.joinable()) thread.join();
            }
        }
    } pool;
    pool.threads.reserve(static_cast<std::size_t>(threads));
    for (SurveyCounts& part : parts) {
        std::function<void()> job = [&work, &part] { work(part, false); };
        try {
            // startThread, when given, starts the job in place of a plain std::thread.
            pool.threads.push_back(startThread ? startThread(std::move(job)) : std::thread(std::move(job)));
        } catch (const std::exception&) {
            break;  // the system has no more threads: the others share this one's chunks
        }
    }
    {
        std::unique_lock lock(mutex);
        // Threads that never started will never lower running themselves, so they are subtracted
        // here.
        running -= threads - static_cast<int>(pool.threads.size());
    }
    // With no thread started, running is 0 after the subtraction. It is raised to 1 so that work's
    // own decrement at the end brings it back to 0.
    if (pool.threads.empty()) {
        // Not one thread could start: this one makes the games.
        ++running;
        work(parts.front(), true);
    }
    {
        std::unique_lock lock(mutex);
        while (running > 0) {
            // The wait wakes at least every 100 ms, so progress is reported while threads run even
            // with no notify.
            finished.wait_for(lock, std::chrono::milliseconds(100));
            if (running > 0 && progress && !stop) {
                // The lock is released during the progress call, so threads that end meanwhile are
                // not blocked on it.
                lock.unlock();
                const bool goOn = progress(done.load(), count);
                lock.lock();
                if (!goOn) stop = true;
            }
        }
    }
    // The threads are joined before failure and parts are read, and the Pool then finds none
    // joinable.
    for (std::thread& thread : pool.threads) thread.join();
    if (failure) std::rethrow_exception(failure);
    // A complete survey reports the final count once more, after the joins.
    if (done.load() == count && progress) progress(count, count);
    if (done.load() == 0 && count > 0) return std::nullopt;  // cancelled before the first game

    // Cancelled: the chunks taken are the first ones, all made, so the
    // counts are those of the survey of the first done.load() seeds.
    SurveyCounts all = emptyCounts(flags, firstSeed);
    // Merging in part order, the first part that made games supplies the input description.
    for (const SurveyCounts& part : parts) all.merge(part);
    return all;
}

}  // namespace brimvale::survey
