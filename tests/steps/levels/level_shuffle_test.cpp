/*
 * Tests the level shuffle step as BrimvaleGenerator::runStep runs it, driven by a switch mask in
 * which bits 0-3 enable the four level sets and bits 4-6 add lost levels, pipes and World 8 ships.
 * The driver is compared byte for byte with a manual replay that spends the seed's raw draws in
 * the same order. The tests also check that every one of the 128 masks is repeatable and that the
 * debug log goes only to the configured path.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "generator/brimvale_generator.h"
#include "small_maps.h"
#include "steps/levels/autoscroll_patches.h"
#include "steps/levels/level_shuffle.h"
#include "support/synthetic_image.h"
#include "support/temp_folder.h"
#include "support/in_memory.h"

namespace brimvale {

using namespace brimvale::levels;
namespace {

const std::vector<int> kRegular(kRegularStageTiles.begin(), kRegularStageTiles.end());
const std::vector<int> kFortresses(kFortressTiles.begin(), kFortressTiles.end());
const std::vector<int> kCastles(kCastleTiles.begin(), kCastleTiles.end());
const std::vector<int> kToadHouses(kToadHouseTiles.begin(), kToadHouseTiles.end());

// Each image starts with the ship autoscrollers removed, the state the castle and level tests
// expect.
std::vector<std::uint8_t> patchedImage(std::uint32_t fixture) {
    BrimvaleGenerator g;
    g.setImage(test_support::buildSyntheticImage(fixture));
    levels::removeShipAutoscrollers(g.rom());
    return g.rom().data();
}

// The level shuffle step as a generation runs it, on the sets whose bits are
// set: regular stages, fortresses, castles, Toad houses, lost levels, pipes,
// World 8 ships.
void runLevelShuffle(BrimvaleGenerator& g, std::int64_t seed, unsigned bits) {
    GameOptions o;
    o.shuffleStages = bits & 1;
    o.shuffleForts = bits & 2;
    o.shuffleCastles = bits & 4;
    o.shuffleToadItems = bits & 8;
    o.lostLevels = bits & 16;
    o.pipeSwap = bits & 32;
    o.shuffleShips = bits & 64;
    g.runStep({Step::shuffleLevels, seed}, o);
}

// A fresh generator per call keeps runs from sharing state.
std::vector<std::uint8_t> runDriver(const std::vector<std::uint8_t>& image, std::int64_t seed, unsigned bits) {
    BrimvaleGenerator g;
    g.setImage(image);
    runLevelShuffle(g, seed, bits);
    return g.rom().data();
}

// The driver's draws go to the enabled sets only, in order, and each switch
// reaches only the sets it belongs to: the same result by hand, set by set.
TEST(LevelShuffle, EachEnabledSetTakesTheNextDrawWithItsOwnSwitches) {
    const auto image = patchedImage(1);
    // Some of the masks: 0x7F enables everything, 0x62 enables fortresses with pipes and ships,
    // and 0x0C enables castles and Toad houses.
    for (const unsigned bits : {0x7Fu, 0x7Eu, 0x02u | 0x20u | 0x40u, 0x0Cu, 0x01u | 0x10u, 0x08u | 0x70u}) {
        const std::int64_t seed = 1000 + bits;
        BrimvaleGenerator byHand;
        byHand.setImage(image);
        // At most five draws are spent: one for the bonus worlds and one per set.
        const auto draws = test_support::rawDraws(seed, 5);
        std::size_t next = 0;
        auto draw = [&] { return static_cast<std::int64_t>(draws[next++]); };
        const bool lost = bits & 16, pipes = bits & 32, ships = bits & 64;
        // The replay takes the generator's bonus-world state and debug log stream from
        // levelShuffleState, as the step itself uses them.
        auto state = byHand.levelShuffleState();
        auto shuffleSet = [&](const std::vector<int>& tiles, bool withLost, bool withPipes, bool withShips) {
            shuffleLevelSetOn(byHand.rom(), draw(), tiles, withLost, withPipes, withShips,
                              bonusWorldsOrStarting(state.bonusWorlds), state.debugLog);
        };
        // Regular stages spend two draws: the bonus worlds are shuffled and written first, then
        // the set itself. Lost levels and ships go with this set, but pipes do not.
        if (bits & 1) {
            shuffleBonusWorlds(state, draw());
            writeBonusWorldInfo(byHand.rom(), state);
            shuffleSet(kRegular, lost, false, ships);
        }
        // Fortresses take pipes and ships; castles and Toad houses take no switches.
        if (bits & 2) shuffleSet(kFortresses, false, pipes, ships);
        if (bits & 4) shuffleSet(kCastles, false, false, false);
        if (bits & 8) shuffleSet(kToadHouses, false, false, false);
        EXPECT_TRUE(runDriver(image, seed, bits) == byHand.rom().data()) << "switches " << bits;
    }
}

TEST(LevelShuffle, EveryCombinationOfSwitchesGivesTheSameBytesTwice) {
    for (const std::uint32_t fixture : {1u, 2u, 3u}) {
        const auto image = patchedImage(fixture);
        for (unsigned bits = 0; bits < 128; ++bits) {
            const std::int64_t seed = fixture * 1000 + bits;
            const auto first = runDriver(image, seed, bits);
            ASSERT_TRUE(first == runDriver(image, seed, bits)) << "fixture " << fixture << " switches " << bits;
            // Bits 0-3 are the sets. With none of them enabled, the lost-level, pipe and ship bits
            // alone must leave the image unchanged.
            if ((bits & 0x0F) == 0) {
                ASSERT_TRUE(first == image) << "no set enabled, yet the image changed";
            }
        }
    }
}

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LevelShuffle, WritesItsLogWhereTheFrontEndSaysAndOnlyThere) {
    test_support::TempFolder folder;
    const auto image = patchedImage(2);
    {
        BrimvaleGenerator g;
        g.setDebugLogPath(folder.path() / "mOutput.txt");
        g.setImage(image);
        runLevelShuffle(g, 77, 0x7F);
        // The log file is closed once the step has finished.
        EXPECT_FALSE(g.debugLogOpen());
        const std::string log = readText(folder.path() / "mOutput.txt");
        // The log starts with World 1's bonus-world line, whose number is taken from the state.
        EXPECT_EQ(log.rfind("WORLD 1 remaps to Bonus World " + std::to_string(g.levelShuffleState().bonusWorlds[0]) + "\n", 0), 0u);
        EXPECT_NE(log.find("WORLD 8 remaps to Bonus World "), std::string::npos);
        std::size_t summaries = 0;
        for (auto at = log.find("\nSUMMARY\n\n"); at != std::string::npos; at = log.find("\nSUMMARY\n\n", at + 1))
            ++summaries;
        // One summary per enabled set gives four.
        EXPECT_EQ(summaries, 4u);
        // All bonus-world lines precede the first summary.
        EXPECT_LT(log.find("WORLD 8"), log.find("SUMMARY"));

        // A later run empties the log before writing; with no set enabled it stays empty.
        g.setImage(image);
        runLevelShuffle(g, 77, 0);
        EXPECT_EQ(readText(folder.path() / "mOutput.txt"), "");
    }
    {
        // A log that cannot be opened changes nothing else.
        BrimvaleGenerator g;
        // The parent folder does not exist, so the log cannot be opened.
        g.setDebugLogPath(folder.path() / "no such folder" / "mOutput.txt");
        GameOptions options;
        options.shuffleStages = options.shuffleForts = options.shuffleCastles = options.shuffleToadItems = true;
        const auto output = test_support::randomize(g, image, 5, "0", options);
        ASSERT_TRUE(output.has_value()) << g.lastError();
        BrimvaleGenerator noLog;
        // The randomize must still succeed and produce the same output as a generator with no log
        // path.
        EXPECT_TRUE(test_support::randomize(noLog, image, 5, "0", options) == output);
    }
    // Only the first block's log file was ever created in the folder.
    EXPECT_EQ(folder.fileNames(), (std::vector<std::string>{"mOutput.txt"}));
}

}  // namespace
}  // namespace brimvale
