#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "core/generation_error.h"
#include "generator/brimvale_generator.h"
#include "steps/overworld/pipe_network.h"

namespace brimvale {

using namespace brimvale::overworld;
namespace {

using Pairs = std::initializer_list<std::pair<int, int>>;

// Ends in pairing order: the ends of pair p at positions 2p and 2p + 1.
std::vector<pipeInfo> pairing(Pairs pairs) {
    std::vector<pipeInfo> order;
    for (const auto& [a, b] : pairs) {
        order.push_back({a, 0, 0, 0, 0});
        order.push_back({b, 0, 0, 0, 0});
    }
    return order;
}

std::vector<pipeInfo> gamePairing(int ends) {
    std::vector<pipeInfo> order;
    for (int i = 0; i < ends; ++i) {
        order.push_back({i, 0, 0, 0, 0});
    }
    return order;
}

// Calls `visit` with every way of pairing `ends` ends.
void forEveryPairing(int ends, const std::function<void(const std::vector<pipeInfo>&)>& visit) {
    std::vector<pipeInfo> order;
    std::vector<bool> used(static_cast<std::size_t>(ends));
    std::function<void()> next = [&] {
        int first = 0;
        while (first < ends && used[static_cast<std::size_t>(first)]) {
            ++first;
        }
        if (first == ends) {
            visit(order);
            return;
        }
        used[static_cast<std::size_t>(first)] = true;
        order.push_back({first, 0, 0, 0, 0});
        for (int other = first + 1; other < ends; ++other) {
            if (!used[static_cast<std::size_t>(other)]) {
                used[static_cast<std::size_t>(other)] = true;
                order.push_back({other, 0, 0, 0, 0});
                next();
                order.pop_back();
                used[static_cast<std::size_t>(other)] = false;
            }
        }
        order.pop_back();
        used[static_cast<std::size_t>(first)] = false;
    };
    next();
}

TEST(PipeNetwork, WorldsWithoutALinkTablePassWhateverThePipesHold) {
    for (const int world : {0, 1, 2, 4, 5}) {
        pipes.clear();
        EXPECT_TRUE(allPipesReachable(world, pipes)) << "world index " << world;
        pipes = pairing({{0, 3}, {5, 1}});
        EXPECT_TRUE(allPipesReachable(world, pipes)) << "world index " << world;
    }
}

TEST(PipeNetwork, World4AcceptsTwoOfItsThreePairings) {
    struct Case {
        Pairs pairs;
        bool passes;
    };
    const Case cases[] = {
        {{{0, 1}, {2, 3}}, true},
        {{{0, 3}, {1, 2}}, true},
        {{{0, 2}, {1, 3}}, false},  // ends 0 and 2 only reach each other
        {{{3, 1}, {2, 0}}, false},  // sides and pair order do not matter
    };
    for (const Case& c : cases) {
        pipes = pairing(c.pairs);
        EXPECT_EQ(allPipesReachable(3, pipes), c.passes)
            << "{" << pipes[0].id << "-" << pipes[1].id << ", " << pipes[2].id << "-" << pipes[3].id << "}";
    }
}

TEST(PipeNetwork, TheGamesOwnPairingPassesEverywhere) {
    EXPECT_TRUE(allPipesReachable(3, gamePairing(4)));
    EXPECT_TRUE(allPipesReachable(7, gamePairing(12)));
    for (int start = 0; start < 16; ++start) {
        EXPECT_TRUE(allPipesReachableFrom(6, gamePairing(16), start)) << "start end " << start;
    }
}

TEST(PipeNetwork, World7FailsFromEveryStartWhenEnds4And12ShareAPipe) {
    // Neither end has a land link from any other end, so joined to each other
    // they can only be reached from themselves: the pairing fails from
    // everywhere else, and from either of them the rest stays out of reach.
    RandomSource random(7);
    for (int sample = 0; sample < 40; ++sample) {
        std::vector<int> others{0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15};
        random.forwardShuffle(others, 0, others.size());
        std::vector<pipeInfo> order;
        const std::size_t place = static_cast<std::size_t>(random.below(8)) * 2;
        for (std::size_t i = 0, k = 0; i < 16; ++i) {
            if (i == place) {
                order.push_back({sample % 2 == 0 ? 4 : 12, 0, 0, 0, 0});
            } else if (i == place + 1) {
                order.push_back({sample % 2 == 0 ? 12 : 4, 0, 0, 0, 0});
            } else {
                order.push_back({others[k++], 0, 0, 0, 0});
            }
        }
        for (int start = 0; start < 16; ++start) {
            EXPECT_FALSE(allPipesReachableFrom(6, order, start)) << "sample " << sample << ", start end " << start;
        }
    }
}

TEST(PipeNetwork, World8LinksEnd6ToEnd9OnlyOnceEnd0IsReached) {
    struct Case {
        const char* what;
        Pairs pairs;
        bool passes;
    };
    const Case cases[] = {
        // End 0 is reached through its pipe from end 1; only then does end 6
        // lead on to end 9, and end 9's pipe to end 4.
        {"end 0 reached before end 6", {{0, 1}, {2, 3}, {4, 9}, {5, 6}, {7, 8}, {10, 11}}, true},
        // End 6 is reached first; reaching end 0 later still opens the way.
        {"end 6 reached before end 0", {{4, 9}, {1, 6}, {7, 2}, {5, 0}, {3, 8}, {10, 11}}, true},
        // The link is one-way: end 9 does not lead back to end 6.
        {"end 9 does not lead to end 6", {{0, 1}, {2, 3}, {4, 6}, {5, 9}, {7, 8}, {10, 11}}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(allPipesReachable(7, pairing(c.pairs)), c.passes) << c.what;
    }
}

TEST(PipeNetwork, AcceptsTheKnownShareOfAllPairings) {
    struct Case {
        int world;
        int ends;
        int accepted;
        int all;
    };
    const Case cases[] = {{3, 4, 2, 3}, {7, 12, 4944, 10395}};
    for (const Case& c : cases) {
        int all = 0;
        int accepted = 0;
        forEveryPairing(c.ends, [&](const std::vector<pipeInfo>& order) {
            ++all;
            accepted += allPipesReachable(c.world, order) ? 1 : 0;
        });
        EXPECT_EQ(all, c.all);
        EXPECT_EQ(accepted, c.accepted) << "world index " << c.world;
    }
}

TEST(PipeNetwork, LoadsEndAThenEndBOfEveryEntryInListOrder) {
    std::vector<std::uint8_t> bytes(0x4710, 0);
    RomImage image(bytes);
    // World 4's entries 0x46BF and 0x46C0: screens, columns, rows, fourth values.
    image.setByte(0x46BF, 0x21);
    image.setByte(0x46BF + 24, 0x43);
    image.setByte(0x46BF + 48, 0x65);
    image.setByte(0x46BF + 72, 0x87);
    image.setByte(0x46C0, 0xA9);
    image.setByte(0x46C0 + 24, 0xCB);
    image.setByte(0x46C0 + 48, 0xED);
    image.setByte(0x46C0 + 72, 0x0F);
    pipes = pairing({{9, 9}});  // whatever was there before goes
    loadWorldPipes(image, 3);
    const std::vector<pipeInfo> expected{
        {0, 0x3, 0x5, 0x1, 0x7}, {1, 0x4, 0x6, 0x2, 0x8}, {2, 0xB, 0xD, 0x9, 0xF}, {3, 0xC, 0xE, 0xA, 0x0}};
    EXPECT_EQ(pipes, expected);

    for (const auto& [world, ends] : {std::pair{0, 0}, {1, 0}, {2, 6}, {4, 0}, {5, 4}, {6, 16}, {7, 12}}) {
        EXPECT_EQ(worldPipeEnds(image, world).size(), static_cast<std::size_t>(ends)) << "world index " << world;
    }
}

TEST(PipeNetwork, RefusesPipesThatAreNotTheWorldsEnds) {
    EXPECT_THROW(allPipesReachable(3, pairing({{0, 1}})), GenerationError);
    EXPECT_THROW(allPipesReachable(3, pairing({{0, 1}, {2, 7}})), GenerationError);
    EXPECT_THROW(allPipesReachableFrom(3, gamePairing(4), 4), GenerationError);
}

}  // namespace
}  // namespace brimvale
