#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <exception>
#include <filesystem>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "core/brimvale_generator.h"
#include "core/diagnostics.h"
#include "core/image_identity.h"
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

// Parses the options, checks every input and generates. Returns the exit
// code; the paths of the files made are added to outputs.
int run(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
        Diagnostics* diagnostics, std::vector<std::string>& outputs) {
    CLI::App app{"Brimvale Randomizer: writes a randomized copy of a Super Mario Bros. 3 image "
                 "beside it, named after the seed and the flags code. Standard output holds only "
                 "the path of each file made, one per line.",
                 "brimvale-randomizer-cli"};
    CommandLine cl;
    app.add_option("--rom", cl.rom, "The .nes image to randomize (required unless --hash-only)");
    app.add_option("--seed", cl.seed, "The seed: digits only, at most 9223372036854775807")->required();
    app.add_option("--flags", cl.flags, "The flags code, as the window's flags box takes it")
        ->capture_default_str();
    app.add_flag("--music", cl.music, "Randomize the stage music");
    app.add_option("--color", cl.colour,
                   "Mario's colour: 0 to 10 or a name (Red, Pale Blue, Green, Pink, Sky Blue, "
                   "White, Light Grey, Midnight Blue, Dungeon Green, Plum, Random)")
        ->capture_default_str();
    app.add_option("--log", cl.log, "Write the level shuffle's debug log to this file (none without it)");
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
    const auto colour = colourIndex(cl.colour);
    if (!colour) {
        err << "Unknown colour \"" << cl.colour << "\": use 0 to 10 or one of the colour names.\n\n"
            << app.help();
        return kExitUsage;
    }
    if (const auto problem = cl.hashOnly ? PathProblem::none : checkInputPath(cl.rom);
        problem != PathProblem::none) {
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
                      seed.problem == SeedProblem::tooLarge
                          ? "The seed must not be larger than 9223372036854775807."
                          : std::string());
    }

    if (cl.hashOnly) {
        outputs.push_back(patches::hashSymbolLine(*seed.value, flags));
        return kExitSuccess;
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
    const std::string output = generator.generateGame(cl.rom, *seed.value, flags, code.options(*colour));
    if (output.empty()) {
        return refuse(err, messages::kUnexpectedError,
                      messages::failureDetail(generator.lastErrorKind(), generator.lastError()));
    }
    outputs.push_back(output);
    err << "Hash: " << patches::hashSymbolLine(*seed.value, flags) << '\n';
    const ImageIdentity& identity = generator.inputIdentity();
    if (identity.headerAdded) {
        err << headerAddedLine() << '\n';
    }
    if (!identity.known()) {
        err << unknownImageLine(identity.crc) << '\n';
    }
    return kExitSuccess;
}

}  // namespace

int runCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                   Diagnostics* diagnostics) {
    std::vector<std::string> outputs;
    int code = kExitRefused;
    try {
        code = run(argc, argv, out, err, diagnostics, outputs);
    } catch (const std::exception& e) {
        return refuse(err, messages::kUnexpectedError, messages::failureDetail(ErrorKind::internal, e.what()));
    } catch (...) {
        return refuse(err, messages::kUnexpectedError, messages::failureDetail(ErrorKind::internal, {}));
    }
    for (const std::string& path : outputs) {
        out << path << '\n';
    }
    out.flush();
    return code;
}

}  // namespace brimvale
