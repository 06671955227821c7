// Worst-case figures of a whole generation in process: every option on, many
// seeds, several synthetic images. Prints the median, the 99th percentile and
// the maximum time of one generation, per image and over all of them (and
// the maximum processor time), with the most level-set restarts and pipe
// attempts seen.
//
//   brimvale_worst_case [--fresh-buffers] [SEEDS_PER_IMAGE] [FIXTURE_SEED...]
//
// Defaults: 10,000 seeds on each of the fixture images 1, 2, 3 and 7.
//
// At the end it names the image and seed of the slowest generation, with
// what the kernel counted during it (page faults, context switches), and
// replays that generation 100 times: a generation that is slow every time
// has a cause in the steps; one that is fast on replay lost its time to the
// machine.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <iomanip>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "core/generation_error.h"
#include "generator/brimvale_generator.h"
#include "generator/input_check.h"
#include "generator/step_plan.h"
#include "steps/levels/level_shuffle.h"
#include "steps/overworld/pipe_network.h"
#include "steps/patches/fixed_texts.h"
#include "steps/patches/hash_code.h"
#include "steps/patches/standing_fixes.h"
#include "support/synthetic_image.h"

namespace {

using brimvale::BrimvaleGenerator;
using Clock = std::chrono::steady_clock;

// Goals for the finished system on the project's machine.
constexpr double kMedianGoalMs = 1.0;
constexpr double kMaximumGoalMs = 10.0;

// How hard the searching steps had to work in one generation: restarts of
// the level-set shuffle (all sets together) and the most attempts the
// overworld pipe shuffle needed in one world until every pipe was reachable.
// A generation does not report them, so the step table is run once more by
// hand, untimed, with those two steps called through the functions that do;
// the bytes must come out as the timed generation's.
struct SearchCounts {
    std::optional<std::int64_t> levelSetRestarts;
    std::optional<std::int64_t> pipeAttempts;
    bool sameBytes = false;
};

SearchCounts searchCountsOf(BrimvaleGenerator& generator, std::vector<std::uint8_t>& buffer,
                            const std::vector<std::uint8_t>& image, std::int64_t seed, const std::string& flags,
                            const brimvale::GameOptions& o, const std::vector<std::uint8_t>* timed) {
    SearchCounts counts;
    buffer.assign(image.begin(), image.end());
    generator.setImage(std::move(buffer));
    // The buffer goes back for the next replay however this one ends.
    struct GiveBack {
        BrimvaleGenerator& generator;
        std::vector<std::uint8_t>& buffer;
        ~GiveBack() { buffer = generator.rom().release(); }
    } giveBack{generator, buffer};
    try {
        if (brimvale::findImageProblem(generator.rom())) {
            counts.sameBytes = timed == nullptr;
            return counts;
        }
        for (const auto& planned : brimvale::planSteps(seed, o)) {
            if (planned.step == brimvale::Step::shuffleLevels) {
                auto shuffleState = generator.levelShuffleState();
                counts.levelSetRestarts = brimvale::levels::restarts(brimvale::levels::shuffleLevels(
                    generator.rom(), planned.seed, brimvale::levelSetsFor(o), shuffleState));
            } else if (planned.step == brimvale::Step::randomizeOverworldPipes) {
                const auto report = brimvale::overworld::shuffleOverworldPipes(generator.rom(), planned.seed);
                counts.pipeAttempts = *std::max_element(report.attempts.begin(), report.attempts.end());
            } else {
                generator.runStep(planned, o);
            }
        }
        brimvale::patches::writeFixedTexts(generator.rom());
        brimvale::patches::fixBugs(generator.rom());
        brimvale::patches::addHashCode(generator.rom(), seed, flags);
        counts.sameBytes = timed != nullptr && generator.rom().data() == *timed;
    } catch (const brimvale::GenerationError&) {
        counts.sameBytes = timed == nullptr;
    }
    return counts;
}

// What the kernel counts for this thread: page faults and context switches.
struct KernelCounts {
    long minorFaults = 0;
    long majorFaults = 0;
    long voluntarySwitches = 0;    // waits: for a page, a lock, the disk
    long involuntarySwitches = 0;  // the processor taken away for another program

    static KernelCounts now() {
        rusage u{};
        getrusage(RUSAGE_THREAD, &u);
        return {u.ru_minflt, u.ru_majflt, u.ru_nvcsw, u.ru_nivcsw};
    }
    KernelCounts operator-(const KernelCounts& o) const {
        return {minorFaults - o.minorFaults, majorFaults - o.majorFaults, voluntarySwitches - o.voluntarySwitches,
                involuntarySwitches - o.involuntarySwitches};
    }
};

std::ostream& operator<<(std::ostream& out, const KernelCounts& k) {
    return out << k.minorFaults << " minor faults, " << k.majorFaults << " major faults, " << k.voluntarySwitches
               << " voluntary and " << k.involuntarySwitches << " involuntary context switches";
}

// The slowest generation seen, and what the kernel counted during it.
struct Slowest {
    double ms = -1;
    double cpuMs = 0;
    std::uint32_t fixture = 0;
    std::int64_t seed = 0;
    KernelCounts counts;
};

struct Figures {
    std::vector<double> ms;     // wall time of each generation
    std::vector<double> cpuMs;  // processor time of each, which waiting for the processor does not count
    std::int64_t refused = 0;
    std::int64_t differing = 0;  // the untimed replay gave other bytes
    std::optional<std::int64_t> mostRestarts;
    std::optional<std::int64_t> mostPipeAttempts;
    std::string firstRefusal;
    Slowest slowest;

    void add(const Figures& other) {
        if (other.slowest.ms > slowest.ms) slowest = other.slowest;
        ms.insert(ms.end(), other.ms.begin(), other.ms.end());
        cpuMs.insert(cpuMs.end(), other.cpuMs.begin(), other.cpuMs.end());
        refused += other.refused;
        differing += other.differing;
        auto most = [](std::optional<std::int64_t>& mine, const std::optional<std::int64_t>& theirs) {
            if (theirs && (!mine || *theirs > *mine)) mine = theirs;
        };
        most(mostRestarts, other.mostRestarts);
        most(mostPipeAttempts, other.mostPipeAttempts);
        if (firstRefusal.empty()) firstRefusal = other.firstRefusal;
    }
};

double percentile(std::vector<double> sorted, double p) {
    std::sort(sorted.begin(), sorted.end());
    if (sorted.empty()) return 0;
    const auto at = static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(at, sorted.size() - 1)];
}

void print(const std::string& label, const Figures& f) {
    auto count = [](const std::optional<std::int64_t>& v) { return v ? std::to_string(*v) : std::string("n/a"); };
    std::cout << std::left << std::setw(12) << label << std::right << std::fixed << std::setprecision(3) << std::setw(9)
              << f.ms.size() << std::setw(12) << percentile(f.ms, 0.5) << std::setw(12) << percentile(f.ms, 0.99)
              << std::setw(12) << percentile(f.ms, 1.0) << std::setw(12) << percentile(f.cpuMs, 1.0) << std::setw(9)
              << f.refused << std::setw(11) << count(f.mostRestarts) << std::setw(11) << count(f.mostPipeAttempts)
              << '\n';
}

// One generation from the prepared image, timed: wall and processor time
// and the kernel's counts.
struct Timed {
    bool made = false;
    double ms = 0;
    double cpuMs = 0;
    KernelCounts counts;
};
Timed timeOne(BrimvaleGenerator& generator, const brimvale::PreparedImage& prepared, std::vector<std::uint8_t>& buffer,
              std::int64_t seed, const brimvale::GameOptions& options) {
    Timed t;
    const KernelCounts before = KernelCounts::now();
    const std::clock_t cpuStart = std::clock();
    const auto start = Clock::now();
    t.made = generator.randomizeImageInto(prepared, buffer, seed, "JYHHB", options);
    const auto stop = Clock::now();
    const std::clock_t cpuStop = std::clock();
    t.counts = KernelCounts::now() - before;
    t.ms = std::chrono::duration<double, std::milli>(stop - start).count();
    t.cpuMs = 1000.0 * static_cast<double>(cpuStop - cpuStart) / CLOCKS_PER_SEC;
    return t;
}

// Replays the slowest generation 100 times with one generator and buffer
// and prints what it took each time.
void replaySlowest(const Slowest& s) {
    constexpr int kReplays = 100;
    const auto prepared = brimvale::prepareImage(brimvale::test_support::buildSyntheticImage(s.fixture));
    const auto options = brimvale::allOptionsOn(10);
    BrimvaleGenerator generator;
    std::vector<std::uint8_t> buffer;
    std::vector<double> ms;
    std::vector<double> cpuMs;
    KernelCounts total;
    double slowestReplay = 0;
    KernelCounts slowestReplayCounts;
    for (int i = 0; i < kReplays; ++i) {
        const Timed t = timeOne(generator, prepared, buffer, s.seed, options);
        ms.push_back(t.ms);
        cpuMs.push_back(t.cpuMs);
        total = {total.minorFaults + t.counts.minorFaults, total.majorFaults + t.counts.majorFaults,
                 total.voluntarySwitches + t.counts.voluntarySwitches,
                 total.involuntarySwitches + t.counts.involuntarySwitches};
        if (t.ms > slowestReplay) {
            slowestReplay = t.ms;
            slowestReplayCounts = t.counts;
        }
    }
    std::cout << std::fixed << std::setprecision(3) << "slowest generation: fixture " << s.fixture << ", seed "
              << s.seed << ": " << s.ms << " ms wall, " << s.cpuMs << " ms cpu; during it " << s.counts << '\n'
              << "replayed " << kReplays << " times: median " << percentile(ms, 0.5) << " ms, maximum "
              << percentile(ms, 1.0) << " ms wall (cpu median " << percentile(cpuMs, 0.5) << " ms); in all " << total
              << "; during the slowest replay " << slowestReplayCounts << '\n';
}

Figures run(std::uint32_t fixtureSeed, int seeds, bool freshBuffers) {
    const auto image = brimvale::test_support::buildSyntheticImage(fixtureSeed);
    // Read, and so identified, once, as a front end that keeps its input.
    const auto prepared = brimvale::prepareImage(image);
    const auto options = brimvale::allOptionsOn(10);
    Figures f;
    f.ms.reserve(static_cast<std::size_t>(seeds));
    // One generator and one output buffer for all seeds, as a front end that
    // generates many times keeps them: no image buffer is mapped afresh.
    std::optional<BrimvaleGenerator> generator;
    generator.emplace();
    std::vector<std::uint8_t> buffer;
    BrimvaleGenerator replay;
    std::vector<std::uint8_t> replayBuffer;
    for (int i = 0; i < seeds; ++i) {
        // Seeds spread over the whole 64-bit range, low halves all different.
        const auto seed = static_cast<std::int64_t>(static_cast<std::uint64_t>(i) * 0x9E3779B97F4A7C15ull +
                                                    static_cast<std::uint64_t>(i));
        if (freshBuffers) {
            // As a front end that keeps nothing between generations: a new
            // generator and a new image buffer every time.
            generator.emplace();
            std::vector<std::uint8_t>().swap(buffer);
            std::vector<std::uint8_t>().swap(replayBuffer);
        }
        const Timed t = timeOne(*generator, prepared, buffer, seed, options);
        const bool made = t.made;
        f.ms.push_back(t.ms);
        f.cpuMs.push_back(t.cpuMs);
        if (t.ms > f.slowest.ms) {
            f.slowest = {t.ms, t.cpuMs, fixtureSeed, seed, t.counts};
        }
        if (!made) {
            ++f.refused;
            if (f.firstRefusal.empty()) f.firstRefusal = generator->lastError();
        }
        const SearchCounts counts =
            searchCountsOf(replay, replayBuffer, image, seed, "JYHHB", options, made ? &buffer : nullptr);
        if (!counts.sameBytes) {
            ++f.differing;
        }
        f.add({{}, {}, 0, 0, counts.levelSetRestarts, counts.pipeAttempts, {}, {}});
    }
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    int seeds = 10000;
    std::vector<std::uint32_t> fixtures{1, 2, 3, 7};
    // --fresh-buffers: a new generator and image buffer for every generation,
    // to compare with keeping them.
    const bool freshBuffers = argc > 1 && std::string(argv[1]) == "--fresh-buffers";
    if (freshBuffers) {
        --argc;
        ++argv;
    }
    if (argc > 1) {
        seeds = std::atoi(argv[1]);
        if (seeds < 1) {
            std::cerr << "usage: brimvale_worst_case [--fresh-buffers] [SEEDS_PER_IMAGE] [FIXTURE_SEED...]\n";
            return 2;
        }
    }
    if (argc > 2) {
        fixtures.clear();
        for (int i = 2; i < argc; ++i) {
            fixtures.push_back(static_cast<std::uint32_t>(std::strtoul(argv[i], nullptr, 10)));
        }
    }
    std::cout << "Whole generation in process, every option on (JYHHB, music, random colour), "
              << (freshBuffers ? "a fresh generator and image buffer each time" : "buffers kept") << '\n'
              << std::left << std::setw(12) << "image" << std::right << std::setw(9) << "runs" << std::setw(12)
              << "median ms" << std::setw(12) << "p99 ms" << std::setw(12) << "max ms" << std::setw(12) << "max cpu ms"
              << std::setw(9) << "refused" << std::setw(11) << "restarts" << std::setw(11) << "pipe tries" << '\n';
    Figures all;
    for (const std::uint32_t fixture : fixtures) {
        const Figures f = run(fixture, seeds, freshBuffers);
        print("fixture " + std::to_string(fixture), f);
        all.add(f);
    }
    print("all", all);
    if (!all.firstRefusal.empty()) {
        std::cout << "first refusal: " << all.firstRefusal << '\n';
    }
    std::cout << "max cpu ms: the longest processor time of one generation (wall time less the waits\n"
                 "for a processor that other programs cause)\n";
    std::cout << "restarts: most level-set restarts in one generation; pipe tries: most attempts of\n"
                 "the pipe shuffle in one world (both from an untimed replay of the step table)\n";
    replaySlowest(all.slowest);
    if (all.differing != 0) {
        std::cout << "WARNING: the replay gave other bytes than the generation in " << all.differing
                  << " runs: the restart and pipe figures do not describe them\n";
    }
    const double median = percentile(all.ms, 0.5);
    const double maximum = percentile(all.ms, 1.0);
    std::cout << "goals: median under " << kMedianGoalMs << " ms " << (median < kMedianGoalMs ? "met" : "NOT met")
              << ", maximum under " << kMaximumGoalMs << " ms " << (maximum < kMaximumGoalMs ? "met" : "NOT met")
              << '\n';
    return 0;
}
