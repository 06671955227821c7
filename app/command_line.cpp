#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <exception>
#include <filesystem>
#include <limits>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "core/brimvale_generator.h"
#include "core/diagnostics.h"
#include "core/image_file.h"
#include "core/image_identity.h"
#include "record/spoiler_log.h"
#include "steps/patches/hash_symbols.h"
#include "ui/colour_list.h"
#include "ui/flags_code.h"
#include "ui/input_checks.h"
#include "ui/messages.h"

namespace brimvale {

namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitRefused = 1;
constexpr int kExitUsage = 2;

struct CommandLine {
    std::string rom;
    std::string seed;
    std::string flags = "0";
    bool music = false;
    std::string colour = "0";
    std::string log;
    bool hashOnly = false;
    bool verbose = false;
    bool patch = false;
    std::string count = "1";
    bool spoiler = false;
};

// A batch shows its progress from this many games on, on a terminal only.
constexpr std::int64_t kProgressFromCount = 10;

// Writes "Game i of n" over itself on a terminal; the last one ends the line.
class BatchProgress {
public:
    BatchProgress(std::ostream& err, std::int64_t count, bool show)
        : err_(err), count_(count), show_(show && count >= kProgressFromCount) {}
    void finished(std::int64_t done) {
        if (show_) {
            err_ << "\rGame " << done << " of " << count_ << (done == count_ ? "\n" : "") << std::flush;
        }
    }
    // Ends an unfinished line before another message.
    void interrupt(std::int64_t done) {
        if (show_ && done > 0 && done < count_) {
            err_ << '\n';
        }
    }

private:
    std::ostream& err_;
    std::int64_t count_;
    bool show_;
};

// The flags text a freshly started window shows once the code was typed into
// its flags box and the box was left.
std::string settleFlags(FlagsCode& code, const std::string& typed) {
    code.setFlagsBoxFocused(true);
    code.setFlagsText(typed);
    code.setFlagsBoxFocused(false);
    return code.flagsText();
}

int refuse(std::ostream& err, std::string_view message, const std::string& reason = {}) {
    err << message << '\n';
    if (!reason.empty()) {
        err << reason << '\n';
    }
    return kExitRefused;
}

// What the player is told about the image on standard error: whether its
// header was added and whether it is a dump the table knows.
void reportImage(std::ostream& err, const ImageIdentity& identity) {
    for (const std::string& line : imageNoteLines(identity)) {
        err << line << '\n';
    }
}

// The lines after a single game's path: its hash symbols, then the image's notes.
void reportGame(std::ostream& err, std::int64_t seed, const std::string& flags, const ImageIdentity& identity) {
    err << "Hash: " << patches::hashSymbolLine(seed, flags) << '\n';
    reportImage(err, identity);
}

// Parses the options, checks every input and generates. Returns the exit
// code; the path of each file made goes to out as soon as it is written.
int run(int argc, const char* const* argv, std::ostream& out, std::ostream& err, Diagnostics* diagnostics,
        bool errIsTerminal) {
    const auto emit = [&out](const std::string& path) { out << path << '\n' << std::flush; };
    CLI::App app{
        "Brimvale Randomizer: writes a randomized copy of a Super Mario Bros. 3 image "
        "beside it, named after the seed and the flags code. Standard output holds only "
        "the path of each file made, one per line.",
        "brimvale-randomizer-cli"};
    CommandLine cl;
    app.add_option("--rom", cl.rom, "The .nes image to randomize (required unless --hash-only)");
    app.add_option("--seed", cl.seed, "The seed: digits only, at most 9223372036854775807")->required();
    app.add_option("--flags", cl.flags, "The flags code, as the window's flags box takes it")->capture_default_str();
    app.add_flag("--music", cl.music, "Randomize the stage music");
    app.add_option("--color", cl.colour,
                   "Mario's colour: 0 to 10 or a name (Red, Pale Blue, Green, Pink, Sky Blue, "
                   "White, Light Grey, Midnight Blue, Dungeon Green, Plum, Random)")
        ->capture_default_str();
    app.add_option("--log", cl.log, "Write the level shuffle's debug log to this file (none without it)");
    app.add_flag("--patch", cl.patch,
                 "Also write a BPS patch from the image to the output, named like the output "
                 "with .bps in place of .nes");
    app.add_option("--count", cl.count,
                   "Make this many games, for the seeds SEED to SEED+COUNT-1, each named as a "
                   "single run names it")
        ->capture_default_str();
    app.add_flag("--spoiler", cl.spoiler,
                 "Also write the spoiler log beside the output: <output>.spoiler.txt for people "
                 "and <output>.spoiler.json for tools");
    app.add_flag("--verbose", cl.verbose, "Show the generator's diagnostic lines on standard error");
    app.add_flag("--hash-only", cl.hashOnly,
                 "Print the six hash symbols of the seed and flags, top row first, and stop: "
                 "no image is read or written");
    app.set_version_flag("--version", std::string("brimvale-randomizer-cli ") + BRIMVALE_VERSION);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return kExitSuccess;
    } catch (const CLI::CallForVersion&) {
        out << app.version() << '\n';
        return kExitSuccess;
    } catch (const CLI::ParseError& e) {
        err << e.what() << "\n\n" << app.help();
        return kExitUsage;
    }

    if (cl.rom.empty() && !cl.hashOnly) {
        err << "--rom is required\n\n" << app.help();
        return kExitUsage;
    }
    // Read as a seed is read, so that no number past the largest is cut down
    // to fit.
    const std::optional<std::int64_t> count = parseSeed(cl.count).value;
    if (!count || *count < 1) {
        err << "--count must be a whole number from 1 to 9223372036854775807, not \"" << cl.count << "\".\n\n"
            << app.help();
        return kExitUsage;
    }
    const auto colour = colourIndex(cl.colour);
    if (!colour) {
        err << "Unknown colour \"" << cl.colour << "\": use 0 to 10 or one of the colour names.\n\n" << app.help();
        return kExitUsage;
    }
    if (const auto problem = cl.hashOnly ? PathProblem::none : checkInputPath(cl.rom); problem != PathProblem::none) {
        return refuse(err, pathMessage(problem));
    }
    FlagsCode code;
    code.setMusic(cl.music);
    const std::string flags = settleFlags(code, cl.flags);
    if (!cl.hashOnly && !isUsableFlagsText(flags)) {
        return refuse(err, messages::kBadFlags);
    }
    const ParsedSeed seed = parseSeed(cl.seed);
    if (!seed.value) {
        return refuse(err, messages::kBadSeed,
                      seed.problem == SeedProblem::tooLarge ? "The seed must not be larger than 9223372036854775807."
                                                            : std::string());
    }

    if (cl.hashOnly) {
        emit(patches::hashSymbolLine(*seed.value, flags));
        return kExitSuccess;
    }
    // Every seed of the batch must be a seed a single run accepts.
    if (*count - 1 > std::numeric_limits<std::int64_t>::max() - *seed.value) {
        return refuse(err, messages::kBadSeed,
                      "The last seed of the batch, " + std::to_string(*seed.value) + " + " +
                          std::to_string(*count - 1) + ", would be larger than 9223372036854775807.");
    }

    if (!cl.log.empty()) {
        // The log is written in place, so it must not name the image.
        std::error_code ec;
        if (std::filesystem::exists(cl.log, ec) && std::filesystem::equivalent(cl.log, cl.rom, ec)) {
            return refuse(err, "The debug log " + cl.log + " would replace the image: choose another --log file.");
        }
    }

    StreamDiagnostics verbose(err, err);
    if (diagnostics == nullptr && cl.verbose) {
        diagnostics = &verbose;
    }
    BrimvaleGenerator generator;
    generator.setDiagnostics(diagnostics);
    generator.setDebugLogPath(cl.log);
    generator.setWritePatch(cl.patch);
    GenerationRecord record;
    if (cl.spoiler) {
        generator.setRecord(&record);
    }
    const GameOptions options = code.options(*colour);

    // The image is read and checked once; every game of a batch reuses the
    // output buffer of the one before.
    if (diagnostics != nullptr) {
        diagnostics->line(DiagnosticStream::standardError, "Reading file");
    }
    ImageFileRead input = readImageFile(cl.rom);
    if (!input.bytes) {
        if (diagnostics != nullptr) {
            diagnostics->line(DiagnosticStream::standardOutput, "Error opening file.");
        }
        return refuse(err, messages::kUnexpectedError, messages::failureDetail(input.kind, input.error));
    }
    // Identified once (its CRC-32), not once per game.
    const PreparedImage prepared = generator.prepareInput(std::move(*input.bytes));
    std::vector<std::uint8_t> output;
    BatchProgress progress(err, *count, errIsTerminal);
    for (std::int64_t i = 0; i < *count; ++i) {
        const std::int64_t gameSeed = *seed.value + i;
        const std::string made = generator.generateFromImage(cl.rom, prepared, output, gameSeed, flags, options);
        // A patch that failed after its image was written leaves that image
        // listed: it is there.
        for (const std::string& path : generator.writtenFiles()) {
            emit(path);
        }
        if (made.empty()) {
            progress.interrupt(i);
            if (*count > 1) {
                err << "The game for seed " << gameSeed << " failed; "
                    << (i == 0   ? std::string("no game was made.")
                        : i == 1 ? std::string("the game before it is kept.")
                                 : "the " + std::to_string(i) + " games before it are kept.")
                    << '\n';
            }
            return refuse(err, messages::kUnexpectedError,
                          messages::failureDetail(generator.lastErrorKind(), generator.lastError()));
        }
        // Each game's further records are written here, beside its image,
        // and listed through emit.
        if (cl.spoiler) {
            if (const auto problem = writeSpoilerFiles(cl.rom, made, record)) {
                progress.interrupt(i);
                return refuse(err, messages::kSpoilerWriteError, *problem);
            }
            emit(spoilerTextPathFor(made));
            emit(spoilerJsonPathFor(made));
        }
        if (*count == 1) {
            reportGame(err, gameSeed, flags, generator.inputIdentity());
        }
        progress.finished(i + 1);
    }
    if (*count > 1) {
        // Every game of a batch comes from the one image; its notes are said once.
        reportImage(err, generator.inputIdentity());
    }
    return kExitSuccess;
}

}  // namespace

int runCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err, Diagnostics* diagnostics,
                   bool errIsTerminal) {
    int code = kExitRefused;
    try {
        code = run(argc, argv, out, err, diagnostics, errIsTerminal);
    } catch (const std::exception& e) {
        code = refuse(err, messages::kUnexpectedError, messages::failureDetail(ErrorKind::internal, e.what()));
    } catch (...) {
        code = refuse(err, messages::kUnexpectedError, messages::failureDetail(ErrorKind::internal, {}));
    }
    out.flush();
    return code;
}

}  // namespace brimvale
