// Every bad input a player can hand the command-line program: each gives a
// clear message and a non-zero exit, leaves no output and no temporary file
// behind, and leaves the input as it was.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "core/image_check.h"
#include "core/world_tables.h"
#include "steps/levels/level_shuffle.h"
#include "support/bad_images.h"
#include "support/run_process.h"
#include "support/synthetic_image.h"
#include "support/temp_folder.h"
#include "workflow/messages.h"

namespace brimvale {
namespace {

namespace fs = std::filesystem;
using test_support::TempFolder;

// Holds what one in-process run gives back: its exit code and both captured streams; a refusal is
// expected to leave out empty and to put its message in err.
struct CliRun {
    int exitCode;
    std::string out;
    std::string err;
};

// Runs with a debug log in a folder of its own unless args name one.
CliRun runCli(const std::vector<std::string>& args) {
    // Built once, on the first call, and shared by every later call in the process: a run whose
    // args name no --log writes its debug log here, so the log never lands in a case's own folder,
    // where the before-and-after snapshot would count it as a change.
    static const TempFolder logFolder;
    // The program name takes the argv[0] place, so the caller's args become argv[1] onward, as in
    // a real process.
    std::vector<std::string> all{"brimvale-randomizer-cli"};
    all.insert(all.end(), args.begin(), args.end());
    // The shared log is added only when the args name no --log, so a case that passes its own
    // --log gives exactly one.
    if (std::find(args.begin(), args.end(), "--log") == args.end()) {
        all.insert(all.end(), {"--log", (logFolder.path() / "mOutput.txt").string()});
    }
    // argv holds pointers into the strings of all; all is not touched after this loop, so the
    // pointers stay valid through the call.
    std::vector<const char*> argv;
    for (const auto& a : all) {
        argv.push_back(a.c_str());
    }
    std::ostringstream out;
    std::ostringstream err;
    // The string streams stand in for standard output and error, so the test reads what a shell
    // would see without starting a process.
    const int code = runCommandLine(static_cast<int>(argv.size()), argv.data(), out, err);
    return {code, out.str(), err.str()};
}

// The names under a folder, at any depth, and the bytes of every file, to
// show that a refused run changed nothing anywhere in it.
std::vector<std::pair<std::string, std::vector<std::uint8_t>>> snapshot(const fs::path& folder) {
    // Each entry is its path relative to the folder paired with its bytes; anything but a regular
    // file gets no bytes, so a created or removed folder still shows up as a change of names.
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files;
    // Symbolic links to folders are not followed; a link to a file counts as a regular file here,
    // so its bytes are those of its target.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        files.emplace_back(entry.path().lexically_relative(folder).string(), entry.is_regular_file()
                                                                                 ? test_support::readFile(entry.path())
                                                                                 : std::vector<std::uint8_t>{});
    }
    // Sorting by name makes two snapshots comparable whatever order the directory iterator yields.
    std::sort(files.begin(), files.end());
    return files;
}

// One refused case; the seed and flags go on every command line, and every piece in saying must
// appear somewhere in standard error.
struct BadInput {
    const char* name;
    // Lays out the folder and returns the --rom path.
    std::function<std::string(const TempFolder&)> prepare;
    std::string seed;
    std::string flags;
    int exitCode;
    std::vector<std::string> saying;  // pieces the message must hold
    // Further options, given the folder.
    std::function<std::vector<std::string>(const TempFolder&)> more = {};
};

std::vector<BadInput> badInputs() {
    // Builds a valid image and then cuts it, or pads it with zero bytes, to the given size; here
    // it only cuts, to one byte below kMinimumImageSize.
    const auto image = [](std::size_t size) {
        auto bytes = test_support::buildSyntheticImage(1);
        bytes.resize(size);
        return bytes;
    };
    // The messages are copied into strings so they fit the saying vectors beside plain text
    // pieces.
    const std::string unexpected(messages::kUnexpectedError);
    const std::string onlyNes(messages::kOnlyNesFiles);
    const std::string badSeed(messages::kBadSeed);
    const std::string badFlags(messages::kBadFlags);
    const auto shortest = static_cast<std::size_t>(kMinimumImageSize);
    // Every case expects exit code 1: each is refused as a runtime error, none as a usage error.
    return {
        {"empty file",
         [](const TempFolder& f) { return f.write("game.nes", {}).string(); },
         "42",
         "0",
         1,
         {unexpected, "empty"}},
        {"one byte",
         [](const TempFolder& f) { return f.write("game.nes", {0x4E}).string(); },
         "42",
         "0",
         1,
         {unexpected, "1 bytes, too few"}},
        {"one byte shorter than needed",
         [&](const TempFolder& f) { return f.write("game.nes", image(shortest - 1)).string(); },
         "42",
         "0",
         1,
         {unexpected, std::to_string(shortest - 1) + " bytes, too few"}},
        {"headerless dump",
         [](const TempFolder& f) {
             auto bytes = test_support::buildSyntheticImage(1);
             // Removes the first kHeaderSize bytes, so only the image body is left.
             bytes.erase(bytes.begin(), bytes.begin() + kHeaderSize);
             return f.write("game.nes", bytes).string();
         },
         "42",
         "0",
         1,
         {unexpected, "no iNES header", "Headerless"}},
        {"a folder",
         [](const TempFolder& f) {
             // A folder stands at the --rom path, so the path is there but is not a file.
             fs::create_directory(f.path() / "game.nes");
             return (f.path() / "game.nes").string();
         },
         "42",
         "0",
         1,
         {unexpected, "is a folder"}},
        {"no such file",
         [](const TempFolder& f) { return (f.path() / "missing.nes").string(); },
         "42",
         "0",
         1,
         {unexpected, "does not exist"}},
        {"no .nes ending",
         [](const TempFolder& f) { return f.write("game.bin", test_support::buildSyntheticImage(1)).string(); },
         "42",
         "0",
         1,
         {onlyNes}},
        {"upper-case .NES",
         [](const TempFolder& f) { return f.write("game.NES", test_support::buildSyntheticImage(1)).string(); },
         "42",
         "0",
         1,
         {onlyNes}},
        {"zip archive renamed .nes",
         [](const TempFolder& f) {
             // The archive holds a good image and ends in .nes, so the extension check passes and
             // only a look at the content can refuse it.
             return f.write("game.nes", test_support::zipHolding(test_support::buildSyntheticImage(1))).string();
         },
         "42",
         "0",
         1,
         {unexpected, "zip archive", "unzip"}},
        {"tables not the game's",
         [](const TempFolder& f) {
             auto bytes = test_support::buildSyntheticImage(1);
             // Flips the lowest bit of the byte 3 past the third table base; index 2 is the third
             // world, which is why the message must name World 3.
             bytes[static_cast<std::size_t>(kWorldTableBases[2] + 3)] ^= 0x01;
             return f.write("game.nes", bytes).string();
         },
         "42",
         "0",
         1,
         {unexpected, "World 3"}},
        {"seed of 20 digits",
         [](const TempFolder& f) { return f.write("game.nes", test_support::buildSyntheticImage(1)).string(); },
         "12345678901234567890",
         "0",
         1,
         {badSeed, "9223372036854775807"}},
        {"seed with a minus sign",
         [](const TempFolder& f) { return f.write("game.nes", test_support::buildSyntheticImage(1)).string(); },
         "-5",
         "0",
         1,
         {badSeed}},
        {"seed with a plus sign",
         [](const TempFolder& f) { return f.write("game.nes", test_support::buildSyntheticImage(1)).string(); },
         "+5",
         "0",
         1,
         {badSeed}},
        {"seed with a blank inside",
         [](const TempFolder& f) { return f.write("game.nes", test_support::buildSyntheticImage(1)).string(); },
         "4 2",
         "0",
         1,
         {badSeed}},
        // A code whose first token changes no switch stays as typed, and the
        // output name takes it as it stands: a text that could name another
        // folder or file is refused before anything is read or written.
        {"flags text that leads back onto the input",
         [](const TempFolder& f) {
             // With g.nes, seed 1 and flags "0 /../g", the output name would be "g_1_0 /../g.nes";
             // the folder "g_1_0 " makes that path really resolve, through it, back to g.nes, the
             // input itself.
             fs::create_directory(f.path() / "g_1_0 ");
             return f.write("g.nes", test_support::buildSyntheticImage(1)).string();
         },
         "1",
         "0 /../g",
         1,
         {badFlags}},
        {"flags text that leads out of the input's folder",
         [](const TempFolder& f) {
             // Here the name would be "sub/g_1_0 /../../escaped.nes", which climbs out of sub to
             // an escaped.nes in the case folder, beside and not inside the input's folder.
             fs::create_directories(f.path() / "sub" / "g_1_0 ");
             return f.write("sub/g.nes", test_support::buildSyntheticImage(1)).string();
         },
         "1",
         "0 /../../escaped",
         1,
         {badFlags}},
        {"flags text with a slash",
         [](const TempFolder& f) { return f.write("game.nes", test_support::buildSyntheticImage(1)).string(); },
         "42",
         "0 /x",
         1,
         {badFlags}},
        {"flags text that is only a slash code",
         [](const TempFolder& f) { return f.write("game.nes", test_support::buildSyntheticImage(1)).string(); },
         "42",
         "/[",
         1,
         {badFlags}},
        {"flags text with a backslash",
         [](const TempFolder& f) { return f.write("game.nes", test_support::buildSyntheticImage(1)).string(); },
         "42",
         "0 \\..\\x",
         1,
         {badFlags}},
        {"flags text with a line break",
         [](const TempFolder& f) { return f.write("game.nes", test_support::buildSyntheticImage(1)).string(); },
         "42",
         "0 \nx",
         1,
         {badFlags}},
        // Standard output lists one path per line: a name that would break
        // the list is refused as the flags text is.
        {"image name with a line break",
         [](const TempFolder& f) { return f.write("game\n2.nes", test_support::buildSyntheticImage(1)).string(); },
         "42",
         "0",
         1,
         {"control character"}},
        // A game whose image cannot be written (a folder stands at its
        // name) leaves everything as it was, an older debug log included,
        // although the level shuffle ran.
        {"output name taken by a folder, with an earlier log",
         [](const TempFolder& f) {
             // The earlier log holds "old"; the snapshot then proves a failed run leaves it
             // exactly as it was.
             f.write("old.log", {'o', 'l', 'd'});
             // A folder at the output name for seed 42 and flags JYHGV makes writing the image
             // fail.
             fs::create_directory(f.path() / "game_42_JYHGV.nes");
             return f.write("game.nes", test_support::buildSyntheticImage(1)).string();
         },
         "42",
         "JYHGV",
         1,
         {unexpected, "folder"},
         [](const TempFolder& f) {
             return std::vector<std::string>{"--log", (f.path() / "old.log").string()};
         }},
        // The debug log is written whole at the end, so it must not name a
        // file the run writes, the image, or anything but a regular file.
        {"log naming a game of the batch",
         [](const TempFolder& f) { return f.write("g.nes", test_support::buildSyntheticImage(1)).string(); },
         "1",
         "JYHGV",
         1,
         {"The debug log", "is refused", "g_2_JYHGV.nes"},
         [](const TempFolder& f) {
             // With seed 1 and --count 3 the batch makes seeds 1, 2 and 3, so g_2_JYHGV.nes is the
             // second game's image; naming it as the log must be refused before the batch starts.
             return std::vector<std::string>{"--count", "3", "--log", (f.path() / "g_2_JYHGV.nes").string()};
         }},
        {"log naming the patch",
         [](const TempFolder& f) { return f.write("g.nes", test_support::buildSyntheticImage(1)).string(); },
         "1",
         "JYHGV",
         1,
         {"is refused", "g_1_JYHGV.bps"},
         [](const TempFolder& f) {
             // --patch adds the .bps beside the image; that name is refused as the log.
             return std::vector<std::string>{"--patch", "--log", (f.path() / "g_1_JYHGV.bps").string()};
         }},
        {"log naming the spoiler text",
         [](const TempFolder& f) { return f.write("g.nes", test_support::buildSyntheticImage(1)).string(); },
         "1",
         "JYHGV",
         1,
         {"is refused", "g_1_JYHGV.spoiler.txt"},
         [](const TempFolder& f) {
             return std::vector<std::string>{"--spoiler", "--log", (f.path() / "g_1_JYHGV.spoiler.txt").string()};
         }},
        {"log naming the spoiler maps",
         [](const TempFolder& f) { return f.write("g.nes", test_support::buildSyntheticImage(1)).string(); },
         "1",
         "JYHGV",
         1,
         {"is refused", "g_1_JYHGV.spoiler.html"},
         [](const TempFolder& f) {
             return std::vector<std::string>{"--spoiler", "--log", (f.path() / "g_1_JYHGV.spoiler.html").string()};
         }},
        {"log naming the image",
         [](const TempFolder& f) { return f.write("game.nes", test_support::buildSyntheticImage(1)).string(); },
         "42",
         "0",
         1,
         {"is refused", "would replace the image"},
         [](const TempFolder& f) {
             // The log would be written over the input image, which the message says it would
             // replace.
             return std::vector<std::string>{"--log", (f.path() / "game.nes").string()};
         }},
        {"log that is a folder",
         [](const TempFolder& f) {
             fs::create_directory(f.path() / "logs");
             return f.write("game.nes", test_support::buildSyntheticImage(1)).string();
         },
         "42",
         "0",
         1,
         {"is refused", "not a regular file"},
         [](const TempFolder& f) {
             return std::vector<std::string>{"--log", (f.path() / "logs").string()};
         }},
        {"log that is a link",
         [](const TempFolder& f) {
             f.write("target.txt", {'k', 'e', 'e', 'p'});
             // The link points at a file that holds "keep"; a log written through the link would
             // change that file, and the snapshot reads the bytes through the link.
             fs::create_symlink(f.path() / "target.txt", f.path() / "link.txt");
             return f.write("game.nes", test_support::buildSyntheticImage(1)).string();
         },
         "42",
         "0",
         1,
         {"is refused", "not a regular file"},
         [](const TempFolder& f) {
             return std::vector<std::string>{"--log", (f.path() / "link.txt").string()};
         }},
        {"log in a folder that does not exist",
         [](const TempFolder& f) { return f.write("game.nes", test_support::buildSyntheticImage(1)).string(); },
         "42",
         "0",
         1,
         {"is refused", "does not exist"},
         [](const TempFolder& f) {
             // The log's folder does not exist, so the log could never be written at the end of
             // the run.
             return std::vector<std::string>{"--log", (f.path() / "missing" / "log.txt").string()};
         }},
        {"log holding a line break",
         [](const TempFolder& f) { return f.write("game.nes", test_support::buildSyntheticImage(1)).string(); },
         "42",
         "0",
         1,
         {"is refused", "control character"},
         [](const TempFolder& f) {
             // The line break sits in the log's file name itself, which would break the list of
             // paths on standard output.
             return std::vector<std::string>{"--log", (f.path() / "a\nb.txt").string()};
         }},
    };
}

// Each case runs in a fresh folder and is judged on four things: the exit code, an empty standard
// output, the pieces of the message, and a folder unchanged byte for byte.
TEST(BadInputs, EveryBadInputIsRefusedAndChangesNothing) {
    for (const BadInput& bad : badInputs()) {
        // Tags every failure below with the case's name, since a single test runs every case.
        SCOPED_TRACE(bad.name);
        TempFolder folder;
        const std::string rom = bad.prepare(folder);
        // Taken after prepare, so what the case laid out counts as the state the run must leave
        // alone.
        const auto before = snapshot(folder.path());
        std::vector<std::string> args{"--rom", rom, "--seed", bad.seed, "--flags", bad.flags};
        // more is an empty std::function by default, which tests false, so only the cases that set
        // it add options.
        if (bad.more) {
            const auto more = bad.more(folder);
            args.insert(args.end(), more.begin(), more.end());
        }
        const CliRun run = runCli(args);
        EXPECT_EQ(run.exitCode, bad.exitCode);
        // Standard output only lists files the run made; a refused run made none.
        EXPECT_TRUE(run.out.empty()) << run.out;
        for (const auto& piece : bad.saying) {
            EXPECT_NE(run.err.find(piece), std::string::npos) << "message: " << run.err << "\nlacks: " << piece;
        }
        EXPECT_EQ(snapshot(folder.path()), before);  // no output, no temporary file, input unchanged
    }
}

// The same refusals from the real program: the exit code and the message
// reach the shell.
TEST(BadInputs, TheProgramExitsNonZeroWithTheMessage) {
    // The file is empty, the first case of the table, now run as a separate process.
    TempFolder folder;
    const auto rom = folder.write("game.nes", {});
    // No --flags is given here, so the run uses its default flags code.
    const auto run =
        test_support::runProcess({test_support::cliProgram().string(), "--rom", rom.string(), "--seed", "42"});
    ASSERT_TRUE(run);
    EXPECT_EQ(run->exitCode, 1);
    // run->output holds what the process printed, so the message must get out of the process, not
    // stay in a stream.
    EXPECT_NE(run->output.find(messages::kUnexpectedError), std::string::npos) << run->output;
    EXPECT_NE(run->output.find("empty"), std::string::npos) << run->output;
    // Only the input is left: no output and no temporary file.
    EXPECT_EQ(folder.fileNames(), std::vector<std::string>{"game.nes"});
}

// root may write anywhere, so the case runs as the unprivileged user when the
// tests run as root; as any other user a folder without write permission does.
TEST(BadInputs, OutputFolderThatIsNotWritable) {
    TempFolder folder;
    const auto input = test_support::buildSyntheticImage(1);
    const auto rom = folder.write("game.nes", input);
    // Read and pass-through permission stays for everyone but no write permission for anyone, so a
    // new file can't be made in the folder.
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                       fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    std::string message;
    int exitCode = 0;
    // A process with an effective user ID of 0 ignores the missing write permission, so the case
    // must run as another user to be refused at all.
    if (::geteuid() == 0) {
        // The build folder may lie where nobody cannot go (a clone in a
        // private home folder): nobody runs a copy of the program kept with
        // the input, in the system's temporary folder.
        const TempFolder programFolder;
        const fs::path program = programFolder.path() / "brimvale-randomizer-cli";
        // The copy sits in a folder of its own, next to the input under the system's temporary
        // folder, so the other user can reach it.
        fs::copy_file(test_support::cliProgram(), program);
        // The owner keeps every right; group and others get read and pass-through, which the other
        // user needs to run the copy from its folder.
        const auto open = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                          fs::perms::others_read | fs::perms::others_exec;
        fs::permissions(programFolder.path(), open);
        fs::permissions(program, open);
        for (const fs::path& needed : {program, rom}) {
            // Any folder on the way to the program or the input that others can't pass through
            // would stop the run for an unrelated reason, so the test skips instead of failing.
            if (const auto closed = test_support::folderClosedToOthers(needed)) {
                GTEST_SKIP() << "running as root, and the user nobody cannot pass through " << closed->string()
                             << " to reach " << needed.string()
                             << "; a folder without write permission does not stop root "
                                "(set TMPDIR to a folder other users can enter to run this check)";
            }
        }
        const auto run = test_support::runProcess({program.string(), "--rom", rom.string(), "--seed", "42"},
                                                  /*runAsNobody=*/true);
        // An empty result means the process could not be started as the other user; that is also a
        // skip.
        if (!run) {
            GTEST_SKIP() << "running as root and cannot switch to the user nobody: "
                            "a folder without write permission does not stop root";
        }
        exitCode = run->exitCode;
        message = run->output;
    } else {
        // As an ordinary user the folder's permissions alone refuse the write, so the run stays in
        // process.
        const CliRun run = runCli({"--rom", rom.string(), "--seed", "42"});
        exitCode = run.exitCode;
        message = run.err;
        EXPECT_TRUE(run.out.empty());
    }
    EXPECT_EQ(exitCode, 1);
    EXPECT_NE(message.find(messages::kUnexpectedError), std::string::npos) << message;
    EXPECT_NE(message.find("cannot be created"), std::string::npos) << message;
    EXPECT_EQ(folder.fileNames(), std::vector<std::string>{"game.nes"});
    // The input keeps its bytes, and the folder still holds nothing but the input.
    EXPECT_EQ(test_support::readFile(rom), input);
}

// A file system too small for the output: the write fails part-way, and the
// partial file is removed. Needs a private mount namespace and a tmpfs, which
// only a privileged user may make; the check runs in a child process so that
// the mount ends with it.
TEST(BadInputs, OutputThatCannotBeCompletelyWritten) {
    TempFolder folder;
    const fs::path small = folder.path() / "small";
    fs::create_directory(small);
    const fs::path report = folder.path() / "report.txt";
    const auto input = test_support::buildSyntheticImage(1);

    // Flushes every C stream before the fork, so text still buffered is not written a second time
    // by the child.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The report lives outside the small mount, so the parent can still read it once the
        // child's mount is gone.
        std::ofstream log(report);
        // Room for the input (97 pages) and 15 pages more: far less than the
        // 97 pages the output needs.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=448k") != 0) {
            // Exit code 77 marks a skip; the parent turns it into GTEST_SKIP with this text.
            log << "skip: cannot mount a small tmpfs here (needs root in a mount namespace)";
            log.close();
            ::_exit(77);
        }
        const fs::path rom = small / "game.nes";
        {
            // The input is written into the tmpfs first; the output must then fail for want of
            // room, not the input.
            std::ofstream out(rom, std::ios::binary);
            out.write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
            // A failed flush means the tmpfs has no room even for the input, so nothing about the
            // output could be learned.
            if (!out.flush()) {
                log << "skip: the input does not fit the tmpfs";
                log.close();
                ::_exit(77);
            }
        }
        // No --log is given, so the debug log goes to runCli's shared folder, outside the tmpfs,
        // and only the output competes for its room.
        const CliRun run = runCli({"--rom", rom.string(), "--seed", "42"});
        bool ok = true;
        // gtest results in the child never reach the parent's report, so each failed check is
        // written to the report file and clears ok.
        auto check = [&](bool condition, const std::string& what) {
            if (!condition) {
                log << "failed: " << what << "\n";
                ok = false;
            }
        };
        check(run.exitCode == 1, "exit code 1, got " + std::to_string(run.exitCode));
        check(run.out.empty(), "nothing on standard output, got " + run.out);
        check(run.err.find(messages::kUnexpectedError) != std::string::npos, "the message, got " + run.err);
        check(run.err.find("could not be written completely") != std::string::npos, "the reason, got " + run.err);
        std::vector<std::string> names;
        // The listing of the small folder must show only the input: no partial output and no
        // temporary file survived the failed write.
        for (const auto& entry : fs::directory_iterator(small)) {
            names.push_back(entry.path().filename().string());
        }
        check(names == std::vector<std::string>{"game.nes"}, "only the input left in the folder");
        check(test_support::readFile(rom) == input, "the input unchanged");
        // Closed before _exit, which skips destructors and would leave the report unflushed.
        log.close();
        ::umount(small.c_str());
        ::_exit(ok ? 0 : 1);
    }
    // Blocks until the child ends; the report is read only after that, so it is complete.
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const auto bytes = test_support::readFile(report);
    const std::string text(bytes.begin(), bytes.end());
    // A child killed by a signal has no exit status to read; the report text goes with the
    // failure.
    ASSERT_TRUE(WIFEXITED(status)) << text;
    if (WEXITSTATUS(status) == 77) {
        GTEST_SKIP() << text;
    }
    // Any exit code other than 0 or 77 means a check failed; the report names which.
    EXPECT_EQ(WEXITSTATUS(status), 0) << text;
}

}  // namespace
}  // namespace brimvale
