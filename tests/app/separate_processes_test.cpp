// Racers compare files made on different machines: two separate runs of the
// program on the same image, seed, flags, music and colour write the same
// bytes, and the same as a generation inside this process.
#include <gtest/gtest.h>

#include <filesystem>

#include "generator/brimvale_generator.h"
#include "support/run_process.h"
#include "support/synthetic_image.h"
#include "support/temp_folder.h"
#include "ui/flags_code.h"

namespace brimvale {
namespace {

TEST(SeparateProcesses, TwoRunsWriteIdenticalFiles) {
    const auto image = test_support::buildSyntheticImage(2);
    test_support::TempFolder first;
    test_support::TempFolder second;
    std::vector<std::vector<std::uint8_t>> outputs;
    for (const test_support::TempFolder* folder : {&first, &second}) {
        const auto rom = folder->write("game.nes", image);
        const auto run = test_support::runProcess({test_support::cliProgram().string(), "--rom", rom.string(), "--seed",
                                                   "987654321", "--flags", "JYHGV", "--music", "--color", "Random"});
        ASSERT_TRUE(run);
        ASSERT_EQ(run->exitCode, 0) << run->output;
        const auto output = folder->path() / "game_987654321_JYHGV.nes";
        ASSERT_TRUE(std::filesystem::exists(output)) << run->output;
        outputs.push_back(test_support::readFile(output));
    }
    EXPECT_EQ(outputs[0], outputs[1]);

    FlagsCode code;
    code.setMusic(true);
    code.setFlagsText("JYHGV");
    BrimvaleGenerator generator;
    const auto inProcess = generator.randomizeImage(image, 987654321, "JYHGV", code.options(10));
    ASSERT_TRUE(inProcess) << generator.lastError();
    EXPECT_EQ(*inProcess, outputs[0]);
}

}  // namespace
}  // namespace brimvale
