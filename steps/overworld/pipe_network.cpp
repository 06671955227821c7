#include "steps/overworld/pipe_network.h"

#include <initializer_list>
#include <string>

#include "core/generation_error.h"
#include "core/world_tables.h"

namespace brimvale {

thread_local std::vector<pipeInfo> pipes;

}  // namespace brimvale

namespace brimvale::overworld {

namespace {

constexpr std::array<std::int64_t, 3> kWorld3Pipes{0x46BC, 0x46BD, 0x46BE};
constexpr std::array<std::int64_t, 2> kWorld4Pipes{0x46BF, 0x46C0};
constexpr std::array<std::int64_t, 2> kWorld6Pipes{0x46AC, 0x46AD};
constexpr std::array<std::int64_t, 8> kWorld7Pipes{0x46AE, 0x46AF, 0x46B0, 0x46B1, 0x46B2, 0x46B3, 0x46B4, 0x46B5};
constexpr std::array<std::int64_t, 6> kWorld8Pipes{0x46B6, 0x46B7, 0x46B8, 0x46B9, 0x46BA, 0x46BB};

// A row of a land-link matrix: bit j set when end j can be walked to.
using LinkRow = std::uint16_t;

constexpr LinkRow to(std::initializer_list<int> ends) {
    LinkRow row = 0;
    for (const int end : ends) {
        row = static_cast<LinkRow>(row | (1U << end));
    }
    return row;
}

// Which ends can be reached from which without a pipe; every end reaches
// itself. The links are one-way where the map only lets the player walk
// one way.
constexpr std::array<LinkRow, 4> kWorld4Land{to({0, 2}), to({1, 3}), to({2}), to({1, 3})};

// clang-format off
constexpr std::array<LinkRow, 16> kWorld7Land{
    to({0, 5, 7}),      to({1, 3}),     to({2}),           to({1, 3}),
    to({4}),            to({0, 5, 7}),  to({6, 9, 13}),    to({0, 5, 7}),
    to({2, 8, 11, 15}), to({6, 9, 13}), to({10}),          to({2, 8, 11, 15}),
    to({12}),           to({6, 9, 13}), to({10, 14}),      to({2, 8, 11, 15})};

// End 6 leads on to end 9 only once end 0 has been reached: see the search.
constexpr std::array<LinkRow, 12> kWorld8Land{
    to({0, 3}),  to({1, 7}), to({2, 5, 8, 10, 11}), to({0, 3}),
    to({4}),     to({2, 5, 8, 10, 11}), to({6}),     to({1, 7}),
    to({8}),     to({9}),    to({2, 5, 8, 10, 11}), to({2, 5, 8, 10, 11})};

constexpr int kWorld4 = 3;
constexpr int kWorld7 = 6;
constexpr int kWorld8 = 7;

std::span<const LinkRow> landLinks(int world) {
    switch (world) {
        case kWorld4: return kWorld4Land;
        case kWorld7: return kWorld7Land;
        case kWorld8: return kWorld8Land;
        default: return {};
    }
}

// The shuffle never meets a world where no pairing passes (the game's own
// pairing always does, and at least a quarter of all pairings pass), so this
// bound is only a guard against a hang should the link tables ever be wrong.
constexpr int kPipeAttemptLimit = 100000;

// Where a pipe end stands on the map, and the level entry found there.
struct PipeSpot {
    bool onEntry = false;
    int entry = 0;
    std::array<std::uint8_t, 2> enemyPointer{};
    std::array<std::uint8_t, 2> layoutPointer{};
    int row = 0;
    int column = 0;
    int screen = 0;
};
// clang-format on

bool standsOn(const pipeInfo& end, int row, int screen, int column) {
    return end.y == row && end.screen == screen && end.x == column;
}

// One spot record per loaded end: the last level entry standing on the spot
// of that end (an end whose spot an earlier end already claimed gets none).
std::vector<PipeSpot> findPipeSpots(const RomImage& image, const WorldTable& table, std::span<const pipeInfo> loaded) {
    std::vector<PipeSpot> spots(loaded.size());
    for (int i = 0; i < table.count; ++i) {
        const int row = image.highNibble(table.rowTilesetAt(i));
        const int screen = image.highNibble(table.screenColumnAt(i));
        const int column = image.lowNibble(table.screenColumnAt(i));
        for (std::size_t k = 0; k < loaded.size(); ++k) {
            if (standsOn(loaded[k], row, screen, column)) {
                PipeSpot& spot = spots[k];
                spot.onEntry = true;
                spot.entry = i;
                spot.enemyPointer = {image.byte(table.enemyPointerAt(i)), image.byte(table.enemyPointerAt(i) + 1)};
                spot.layoutPointer = {image.byte(table.layoutPointerAt(i)), image.byte(table.layoutPointerAt(i) + 1)};
                spot.row = row;
                spot.column = column;
                spot.screen = screen;
                break;
            }
        }
    }
    return spots;
}

// The level entry on the spot of pipe position q receives the pointers that
// the end loaded at position q had on its own spot. An end standing on no
// level entry takes part in neither direction: its spot receives nothing and
// its empty record is written nowhere.
void movePointers(RomImage& image, const WorldTable& table, std::span<const PipeSpot> spots,
                  std::span<const pipeInfo> order, std::size_t q, std::vector<PipeLevelMove>& moves) {
    const PipeSpot& source = spots[q];
    if (!source.onEntry) {
        return;
    }
    const pipeInfo& end = order[q];
    for (const PipeSpot& target : spots) {
        if (target.onEntry && standsOn(end, target.row, target.screen, target.column)) {
            image.setByte(table.enemyPointerAt(target.entry), source.enemyPointer[0]);
            image.setByte(table.enemyPointerAt(target.entry) + 1, source.enemyPointer[1]);
            image.setByte(table.layoutPointerAt(target.entry), source.layoutPointer[0]);
            image.setByte(table.layoutPointerAt(target.entry) + 1, source.layoutPointer[1]);
            moves.push_back({target.entry, source.entry});
            return;
        }
    }
}

void writePipePair(RomImage& image, std::int64_t entry, const pipeInfo& a, const pipeInfo& b) {
    const auto join = [](std::int32_t high, std::int32_t low) {
        return static_cast<std::uint8_t>(((high & 0x0F) << 4) | (low & 0x0F));
    };
    image.setByte(entry, join(b.screen, a.screen));
    image.setByte(entry + 24, join(b.x, a.x));
    image.setByte(entry + 48, join(b.y, a.y));
    image.setByte(entry + 72, join(b.extra, a.extra));
}

}  // namespace

std::span<const std::int64_t> worldPipeEntries(int world) {
    switch (world) {
        case 2: return kWorld3Pipes;
        case 3: return kWorld4Pipes;
        case 5: return kWorld6Pipes;
        case 6: return kWorld7Pipes;
        case 7: return kWorld8Pipes;
        default: return {};
    }
}

std::vector<pipeInfo> worldPipeEnds(const RomImage& image, int world) {
    std::vector<pipeInfo> ends;
    for (const std::int64_t entry : worldPipeEntries(world)) {
        const auto id = static_cast<std::int32_t>(ends.size());
        ends.push_back({id, image.lowNibble(entry + 24), image.lowNibble(entry + 48), image.lowNibble(entry),
                        image.lowNibble(entry + 72)});
        ends.push_back({id + 1, image.highNibble(entry + 24), image.highNibble(entry + 48), image.highNibble(entry),
                        image.highNibble(entry + 72)});
    }
    return ends;
}

void loadWorldPipes(const RomImage& image, int world) { pipes = worldPipeEnds(image, world); }

int pipeStartEnd(int world) { return world == kWorld7 ? kWorld7StartEnd : 1; }

bool allPipesReachableFrom(int world, std::span<const pipeInfo> order, int startEnd) {
    const std::span<const LinkRow> land = landLinks(world);
    if (land.empty()) {
        return true;
    }
    const int n = static_cast<int>(land.size());
    if (order.size() != land.size() || startEnd < 0 || startEnd >= n) {
        throw GenerationError("The pipe check of World " + std::to_string(world + 1) + " was given " +
                              std::to_string(order.size()) + " pipe ends instead of " + std::to_string(n) + ".");
    }
    std::array<LinkRow, 16> links{};
    for (int i = 0; i < n; ++i) {
        links[static_cast<std::size_t>(i)] = land[static_cast<std::size_t>(i)];
    }
    for (std::size_t p = 0; 2 * p + 1 < order.size(); ++p) {
        const std::int32_t a = order[2 * p].id;
        const std::int32_t b = order[2 * p + 1].id;
        if (a < 0 || a >= n || b < 0 || b >= n) {
            throw GenerationError("A pipe end of World " + std::to_string(world + 1) + " carries the number " +
                                  std::to_string(a < 0 || a >= n ? a : b) + ", outside its world's ends.");
        }
        links[static_cast<std::size_t>(a)] = static_cast<LinkRow>(links[static_cast<std::size_t>(a)] | (1U << b));
        links[static_cast<std::size_t>(b)] = static_cast<LinkRow>(links[static_cast<std::size_t>(b)] | (1U << a));
    }

    std::array<bool, 16> visited{};
    // First in, first out; an end may stand in the queue more than once.
    std::vector<int> queue{startEnd};
    queue.reserve(static_cast<std::size_t>(n * n + 2));
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const int v = queue[head];
        if (visited[static_cast<std::size_t>(v)]) {
            continue;
        }
        if (world == kWorld8 && v == 0) {
            links[6] = static_cast<LinkRow>(links[6] | (1U << 9));
            if (visited[6] && !visited[9]) {
                queue.push_back(9);
            }
        }
        visited[static_cast<std::size_t>(v)] = true;
        for (int u = 0; u < n; ++u) {
            if (!visited[static_cast<std::size_t>(u)] && ((links[static_cast<std::size_t>(v)] >> u) & 1U) != 0) {
                queue.push_back(u);
            }
        }
    }
    for (int i = 0; i < n; ++i) {
        if (!visited[static_cast<std::size_t>(i)]) {
            return false;
        }
    }
    return true;
}

bool allPipesReachable(int world, std::span<const pipeInfo> order) {
    return allPipesReachableFrom(world, order, pipeStartEnd(world));
}

PipeShuffleReport shuffleOverworldPipes(RomImage& image, std::int64_t seed) {
    PipeShuffleReport report;
    RandomSource random(seed);
    random.discard(2);
    for (int world = 0; world < 8; ++world) {
        const std::span<const std::int64_t> entries = worldPipeEntries(world);
        if (entries.empty()) {
            continue;
        }
        const WorldTable table = worldTable(image, world + 1);
        std::vector<pipeInfo> ends = worldPipeEnds(image, world);
        const std::size_t n = ends.size();
        const std::vector<PipeSpot> spots = findPipeSpots(image, table, ends);

        int& attempts = report.attempts[static_cast<std::size_t>(world)];
        do {
            if (attempts == kPipeAttemptLimit) {
                throw GenerationError("No pairing of the overworld pipes of World " + std::to_string(world + 1) +
                                      " kept every pipe reachable.");
            }
            random.forwardShuffle(ends, 0, n);
            ++attempts;
        } while (!allPipesReachable(world, ends));

        WorldPipePairs pairs{world + 1, attempts, {}, {}};
        for (std::size_t p = 0; p < entries.size(); ++p) {
            writePipePair(image, entries[p], ends[2 * p], ends[2 * p + 1]);
            movePointers(image, table, spots, ends, 2 * p, pairs.levelMoves);
            movePointers(image, table, spots, ends, 2 * p + 1, pairs.levelMoves);
        }
        for (std::size_t p = 0; p + 1 < n; p += 2) {
            pairs.pairs.push_back({PipeEndSpot{ends[p].screen, ends[p].x, ends[p].y},
                                   PipeEndSpot{ends[p + 1].screen, ends[p + 1].x, ends[p + 1].y}});
        }
        report.decisions.worlds.push_back(std::move(pairs));
        pipes = ends;  // the program-wide list mirrors the world just finished
    }
    report.draws = random.drawCount();
    return report;
}

}  // namespace brimvale::overworld
