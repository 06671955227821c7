// Racers compare files made on different machines: two separate runs of the
// program on the same image, seed, flags, music and colour write the same
// bytes, and the same as a generation inside this process.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "core/image_file.h"
#include "platform/file_system.h"

#include "generator/brimvale_generator.h"
#include "support/run_process.h"
#include "support/synthetic_image.h"
#include "support/temp_folder.h"
#include "support/in_memory.h"
#include "workflow/flags_code.h"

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
    const auto inProcess = test_support::randomize(generator, image, 987654321, "JYHGV", code.options(10));
    ASSERT_TRUE(inProcess) << generator.lastError();
    EXPECT_EQ(*inProcess, outputs[0]);
}

// The program's survey runs its games on every core of the machine, with the
// program's own allocation and linking: its files are those a survey inside
// this process writes. A ThreadSanitizer build (scripts/tsan-test.sh) ends the
// program with an error on any data race, which fails this test too.
TEST(SeparateProcesses, TheProgramsSurveyWritesTheFilesOfOneInThisProcess) {
    const auto image = test_support::buildSyntheticImage(3);
    const test_support::TempFolder program;
    const test_support::TempFolder here;
    const auto rom = program.write("game.nes", image);
    const auto run = test_support::runProcess({test_support::cliProgram().string(), "--rom", rom.string(), "--flags",
                                               "JYHGV", "--music", "--survey", "120", "--seed", "77"});
    ASSERT_TRUE(run);
    ASSERT_EQ(run->exitCode, 0) << run->output;

    const std::string inHere = here.write("game.nes", image).string();
    const char* argv[] = {"brimvale-randomizer-cli", "--rom", inHere.c_str(), "--flags", "JYHGV", "--music",
                          "--survey", "120", "--seed", "77"};
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(runCommandLine(10, argv, out, err, nullptr, false), 0) << err.str();

    const std::vector<std::string> names = here.fileNames();
    ASSERT_EQ(names.size(), 4U);  // the image, the JSON, the CSV and the report
    EXPECT_EQ(program.fileNames(), names);
    for (const std::string& name : names) {
        EXPECT_EQ(test_support::readFile(program.path() / name), test_support::readFile(here.path() / name)) << name;
    }
}

// Another process that holds a temporary of this program as a writer holds
// it, until it is told to end.
class HoldingProcess {
public:
    explicit HoldingProcess(const std::filesystem::path& temporary) {
        int ready[2];
        int end[2];
        if (::pipe(ready) != 0 || ::pipe(end) != 0) return;
        std::fflush(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(end[1]);  // so that the parent's close ends the read below
            std::FILE* file = std::fopen(temporary.c_str(), "wbx");
            const char held = file != nullptr && platform::holdWhileOpen(file) ? 'y' : 'n';
            char ignored = 0;
            if (::write(ready[1], &held, 1) != 1 || ::read(end[0], &ignored, 1) < 0) ::_exit(1);
            ::_exit(0);
        }
        char held = 0;
        held_ = pid_ > 0 && ::read(ready[0], &held, 1) == 1 && held == 'y';
        end_ = end[1];
        ::close(ready[0]);
        ::close(ready[1]);
        ::close(end[0]);
    }
    ~HoldingProcess() { stop(); }
    bool held() const { return held_; }
    void stop() {
        if (pid_ > 0) {
            ::close(end_);
            int status = 0;
            ::waitpid(pid_, &status, 0);
            pid_ = -1;
        }
    }

private:
    pid_t pid_ = -1;
    int end_ = -1;
    bool held_ = false;
};

// A run removes the temporaries that no process holds, whatever their name's
// process id names in its own namespace (none, or a running process), and
// leaves those another process holds, and every name not exactly of the
// program's form.
TEST(SeparateProcesses, ASweepRemovesOnlyTemporariesNoProcessHolds) {
    const test_support::TempFolder folder;
    const auto rom = folder.write("game.nes", test_support::buildSyntheticImage(2));
    // A process id that names no process here, as another namespace's would.
    const std::string live = temporaryNameFor("game_42_0.nes", 999999999, 0);
    HoldingProcess holder(folder.path() / live);
    ASSERT_TRUE(holder.held());
    // Left by a killed run whose process id now names a running process.
    const std::string stale = temporaryNameFor("game_42_0.nes", static_cast<long>(::getpid()), 1);
    const std::string staleOther = temporaryNameFor("x.bps", 1, 99);
    const std::vector<std::string> players{
        std::string(kTemporaryPrefix) + "backup-2023-01-15", std::string(kTemporaryPrefix) + "my diary-30000-7",
        std::string(kTemporaryPrefix) + "0a1b2c3d--7",       std::string(kTemporaryPrefix) + "0A1B2C3D-5-1",
        std::string(kTemporaryPrefix) + "123456789-5-1",     std::string(kTemporaryPrefix) + "1a-5-100",
        std::string(kTemporaryPrefix) + "1a-5-1.txt",        std::string(kTemporaryPrefix) + "1a-5-",
    };
    for (const std::string& name : players) folder.write(name, {1});
    folder.write(stale, {1});
    folder.write(staleOther, {1});
    // This process's own temporary, held while it exists.
    const TemporaryFile own((folder.path() / "log.txt").string());
    ASSERT_FALSE(own.problem()) << *own.problem();

    const auto generate = [&rom](const char* seed) {
        const auto run =
            test_support::runProcess({test_support::cliProgram().string(), "--rom", rom.string(), "--seed", seed});
        ASSERT_TRUE(run);
        ASSERT_EQ(run->exitCode, 0) << run->output;
    };
    generate("42");
    std::vector<std::string> left = players;
    left.insert(left.end(), {live, std::filesystem::path(own.path()).filename().string(), "game.nes", "game_42_0.nes"});
    std::sort(left.begin(), left.end());
    EXPECT_EQ(folder.fileNames(), left);

    // Once its process has ended, nothing holds it.
    holder.stop();
    generate("43");
    left.erase(std::find(left.begin(), left.end(), live));
    left.push_back("game_43_0.nes");
    std::sort(left.begin(), left.end());
    EXPECT_EQ(folder.fileNames(), left);
}

}  // namespace
}  // namespace brimvale
