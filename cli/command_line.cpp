#include "cli/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <functional>
#include <atomic>
#include <exception>
#include <filesystem>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

#include "cli/apply_patch_command.h"
#include "steps/patches/hash_symbols.h"
#include "workflow/colour_list.h"
#include "workflow/flags_code.h"
#include "workflow/flags_notes.h"
#include "workflow/input_checks.h"
#include "workflow/messages.h"
#include "workflow/preset_lookup.h"
#include "workflow/share_link.h"
#include "workflow/door.h"
#include "workflow/survey_workflow.h"

namespace brimvale {

namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitRefused = 1;
constexpr int kExitUsage = 2;
// A run stopped by a signal returns 128 plus its number, as a shell reports
// a program the signal ended (the program itself ends by the signal).
constexpr int kExitSignalBase = 128;

constexpr std::string_view kStandardOutputFailed = "Standard output could not be written: the run stops.";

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
    std::string survey;
};

constexpr std::string_view kSurveyHelp =
    "Survey N games (the seeds SEED, default 1, to SEED+N-1) in memory, writing no image: where items and "
    "levels end up how often with these flags. Writes <rom>_survey_<flags>_<first>-<last>.json and .html "
    "beside the image and prints a summary on standard error";
// What a survey takes beside --survey; anything else is refused.
constexpr std::array<std::string_view, 7> kSurveyOptions{"--rom",   "--seed",  "--flags",  "--preset",
                                                         "--music", "--color", "--verbose"};



constexpr std::string_view kApplyPatchHelp =
    "Apply a received BPS patch to the --rom image instead of generating: the output is written beside the "
    "image, named after the seed and flags the patch names (or after the patch), and checked against a "
    "generation of this version; takes no option but --rom and --verbose";

std::string presetOptionHelp() {
    std::string names;
    for (const Preset& preset : kPresets) {
        names += (names.empty() ? "" : ", ") + std::string(preset.name);
    }
    return "Use a preset's flags code (" + names + "); with --flags, both must name the same code";
}

// The colour option's help: every list position and name, from the colour list.
std::string colourOptionHelp() {
    std::string names;
    for (const std::string_view name : kColourNames) {
        names += (names.empty() ? "" : ", ") + std::string(name);
    }
    return "Mario's colour: 0 to " + std::to_string(kColourNames.size() - 1) + " or a name (" + names + ")";
}

constexpr std::string_view kRaceHelp =
    "Make a sealed race game of the --rom image with these flags, music and colour: its seed comes from a key "
    "drawn at random. Writes the race patch, the race card to post and the key to keep, "
    "<rom>_race-<commitment>_<flags>.bps, .race.txt and .key.txt, beside the image; no spoiler";
constexpr std::string_view kOpenRaceHelp =
    "Open a sealed race game after the race: the race patch, or the raced image (with the race's --flags, "
    "--music and --color), checked with the key of --key against the --rom image it was made from; writes "
    "the game and its spoiler as --seed with --spoiler does";
// What --race and --open-race take beside themselves; anything else is refused.
constexpr std::array<std::string_view, 9> kRaceOptions{"--race",  "--open-race", "--key",   "--rom",    "--flags",
                                                       "--preset", "--music",    "--color", "--verbose"};
constexpr std::string_view kTodayHelp =
    "Today's game: the seed of today's UTC date with the Tournament preset, the same everywhere (in place of "
    "--seed and --flags)";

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

// Standard output's list of the files the run left on disk, one per line,
// each as soon as it is there. A list that cannot be written stops the run.
class FileList {
public:
    explicit FileList(std::ostream& out) : out_(out) {}
    void add(const std::string& path) {
        if (ok_) {
            out_ << path << '\n' << std::flush;
            ok_ = static_cast<bool>(out_);
        }
    }
    bool ok() const { return ok_; }

private:
    std::ostream& out_;
    bool ok_ = true;
};

// The reason leads: it is what the player acts on; the message the window
// shows as its first sentence follows it.
// A flags text read as another code: the note, and the option that gives
// the code most likely meant.
void tellFlagsAdvice(std::ostream& err, const FlagsAdvice& advice) {
    if (advice.note.empty()) return;
    err << "--flags " << advice.note;
    if (!advice.intended.empty()) err << " For " << advice.intended << ", give --flags " << advice.intended << ".";
    err << '\n';
}

int refuse(std::ostream& err, std::string_view message, const std::string& reason = {}) {
    if (!reason.empty()) {
        err << reason << '\n';
    }
    err << message << '\n';
    return kExitRefused;
}

// A failed generation's own cause first, then the window's message and what
// kind of failure it was.
int refuse(std::ostream& err, const workflow::Refusal& refusal) {
    if (refusal.cause.empty()) {
        return refuse(err, refusal.message, refusal.reason);
    }
    err << refusal.cause << '\n' << refusal.message << '\n' << messages::failureDetail(refusal.kind, {}) << '\n';
    return kExitRefused;
}

// Makes a sealed race game: its patch, card and key listed on standard
// output, the card and key shown on standard error.
int runMakeRace(const workflow::MakeRaceRequest& request, FileList& list, std::ostream& err) {
    workflow::MakeRaceRequest listed = request;
    listed.listsPaths = true;
    const workflow::MakeRaceOutcome made = workflow::makeRace(listed);
    for (const std::string& path : made.written) list.add(path);
    for (const std::string& line : made.lines) err << line << '\n';
    if (made.refusal) return refuse(err, *made.refusal);
    return list.ok() ? kExitSuccess : refuse(err, kStandardOutputFailed);
}

// Opens a sealed race game with the key in keyFile: the game and its
// spoiler written beside the image and listed as a generation's.
int runOpenRace(const std::string& rom, const std::string& raceFile, const std::string& keyFile,
                const GameSettings& settings, bool verbose, FileList& list, std::ostream& err) {
    workflow::OpenRaceRequest request{workflow::ImagePath{rom}, {}, keyFile, workflow::PatchPath{raceFile}, settings};
    request.linkAlways = verbose;
    request.listsPaths = true;
    const workflow::OpenRaceOutcome opened = workflow::openRace(request);
    for (const std::string& path : opened.game.written) list.add(path);
    if (opened.refusal) return refuse(err, *opened.refusal);
    for (const std::string& line : opened.lines) err << line << '\n';
    if (opened.game.refusal) refuse(err, *opened.game.refusal);
    if (!list.ok()) return refuse(err, kStandardOutputFailed);
    return opened.ok ? kExitSuccess : kExitRefused;
}

// Runs the survey of the settled flags and options, the paths of its files
// on standard output, its summary and progress on standard error.
int runSurveyCommand(const workflow::SurveyRequest& request, FileList& list, std::ostream& err, bool errIsTerminal,
                     const std::function<int()>& stopSignal) {
    std::int64_t shown = -1;
    workflow::SurveyRequest withProgress = request;
    withProgress.progress = [&](std::int64_t done, std::int64_t total) {
        if (errIsTerminal && total >= kProgressFromCount && done != shown) {
            err << "\rSurveyed " << done << " of " << total << " games" << (done == total ? "\n" : "") << std::flush;
            shown = done;
        }
        return stopSignal() == 0;
    };
    const workflow::SurveyOutcome outcome = workflow::survey(withProgress);
    tellFlagsAdvice(err, outcome.flagsAdvice);
    if (errIsTerminal && shown >= 0 && shown < outcome.count) err << '\n';
    if (outcome.cancelled) {
        err << "Stopped by signal " << stopSignal() << ": no survey was written.\n";
        return kExitSignalBase + stopSignal();
    }
    for (const std::string& path : outcome.written) list.add(path);
    if (outcome.refusal) return refuse(err, *outcome.refusal);
    err << outcome.summary;
    return list.ok() ? kExitSuccess : refuse(err, kStandardOutputFailed);
}

// Parses the options, checks every input and generates. Returns the exit
// code; the path of each file made goes to out as soon as it is on disk.
int run(int argc, const char* const* argv, std::ostream& out, std::ostream& err, Diagnostics* diagnostics,
        bool errIsTerminal, const std::atomic<int>* interruption) {
    const auto stopSignal = [interruption] { return interruption != nullptr ? interruption->load() : 0; };
    FileList list(out);
    CLI::App app{
        "Brimvale Randomizer: writes a randomized copy of a Super Mario Bros. 3 image "
        "beside it, named after the seed and the flags code. Standard output holds only "
        "the path of each file the run leaves on disk, one per line.",
        "brimvale-randomizer-cli"};
    CommandLine cl;
    app.add_option("--rom", cl.rom, "The .nes image to randomize (required unless --hash-only)");
    // --seed is required of every run but --apply-patch's, checked after parsing.
    CLI::Option* seedOption = app.add_option("--seed", cl.seed, "The seed: digits only, at most 9223372036854775807");
    CLI::Option* flagsOption = app.add_option("--flags", cl.flags, "The flags code, as the window's flags box takes it")
                                   ->capture_default_str();
    app.add_flag("--music", cl.music, "Randomize the stage music");
    app.add_option("--color", cl.colour, colourOptionHelp())
        ->capture_default_str();
    app.add_option("--log", cl.log,
                   "Write the level shuffle's debug log of the last game made to this file when the run ends "
                   "(none without it)");
    app.add_flag("--patch", cl.patch,
                 "Also write a BPS patch from the image to the output, named like the output "
                 "with .bps in place of .nes");
    app.add_option("--count", cl.count,
                   "Make this many games, for the seeds SEED to SEED+COUNT-1, each named as a "
                   "single run names it")
        ->capture_default_str();
    app.add_flag("--spoiler", cl.spoiler,
                 "Also write the spoiler log beside the output: <output>.spoiler.txt for people "
                 "and <output>.spoiler.json for tools, and the world maps with it in <output>.spoiler.html");
    app.add_flag("--verbose", cl.verbose, "Show the generator's diagnostic lines on standard error");
    app.add_flag("--hash-only", cl.hashOnly,
                 "Print the six hash symbols of the seed and flags, top row first, and stop: "
                 "no image is read or written");
    // A preset in place of a flags code, and a received patch to apply.
    std::string presetName;
    std::string receivedPatch;
    CLI::Option* presetOption = app.add_option("--preset", presetName, presetOptionHelp());
    CLI::Option* applyOption = app.add_option("--apply-patch", receivedPatch, std::string(kApplyPatchHelp));
    CLI::Option* surveyOption = app.add_option("--survey", cl.survey, std::string(kSurveyHelp));
    // A sealed race game: made, opened with its key; today's game.
    bool race = false;
    bool today = false;
    std::string openRaceFile;
    std::string keyFile;
    CLI::Option* raceOption = app.add_flag("--race", race, std::string(kRaceHelp));
    CLI::Option* openRaceOption = app.add_option("--open-race", openRaceFile, std::string(kOpenRaceHelp));
    CLI::Option* keyOption = app.add_option("--key", keyFile, "The file holding the race's key, for --open-race");
    CLI::Option* todayOption = app.add_flag("--today", today, std::string(kTodayHelp));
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
    if (applyOption->count() > 0) {
        for (const CLI::Option* other : app.get_options()) {
            if (other != applyOption && other->count() > 0 && other->get_name() != "--rom" &&
                other->get_name() != "--verbose") {
                err << "--apply-patch takes no option but --rom and --verbose, not " << other->get_name() << ".\n\n"
                    << app.help();
                return kExitUsage;
            }
        }
        return runApplyPatch(receivedPatch, cl.rom, out, err);
    }
    const int raceModes = static_cast<int>(raceOption->count() > 0) + static_cast<int>(openRaceOption->count() > 0) +
                          static_cast<int>(todayOption->count() > 0);
    if (raceModes > 0) {
        const CLI::Option* excluded = nullptr;
        for (const CLI::Option* other : {seedOption, surveyOption, applyOption}) {
            if (other->count() > 0) excluded = other;
        }
        if (raceModes > 1 || excluded != nullptr) {
            err << "--race, --open-race and --today each take the place of --seed, and go alone.\n\n" << app.help();
            return kExitUsage;
        }
        if ((openRaceOption->count() > 0) != (keyOption->count() > 0)) {
            err << "--open-race and --key go together.\n\n" << app.help();
            return kExitUsage;
        }
        // A race writes its own files: none of a generation's extras.
        if (todayOption->count() == 0) {
            for (const CLI::Option* other : app.get_options()) {
                if (other->count() > 0 &&
                    std::find(kRaceOptions.begin(), kRaceOptions.end(), other->get_name()) == kRaceOptions.end()) {
                    err << (race ? "--race" : "--open-race") << " takes no " << other->get_name() << ".\n\n"
                        << app.help();
                    return kExitUsage;
                }
            }
        }
    } else if (keyOption->count() > 0) {
        err << "--key goes with --open-race.\n\n" << app.help();
        return kExitUsage;
    }
    if (todayOption->count() > 0) {
        const auto settings = workflow::todaysGame();
        if (!settings) return refuse(err, messages::kUnexpectedError, "The system's clock gives no date.");
        if (flagsOption->count() > 0 || presetOption->count() > 0) {
            err << "--today plays the Tournament preset: it takes no --flags or --preset.\n\n" << app.help();
            return kExitUsage;
        }
        cl.seed = settings->seed;
        cl.flags = settings->flags;
        seedOption = todayOption;  // the seed is given
    }
    if (surveyOption->count() > 0) {
        for (const CLI::Option* other : app.get_options()) {
            if (other != surveyOption && other->count() > 0 &&
                std::find(kSurveyOptions.begin(), kSurveyOptions.end(), other->get_name()) == kSurveyOptions.end()) {
                err << "--survey takes no " << other->get_name() << ".\n\n" << app.help();
                return kExitUsage;
            }
        }
        if (seedOption->count() == 0) cl.seed = "1";
    }
    if (seedOption->count() == 0 && surveyOption->count() == 0 && raceOption->count() == 0 &&
        openRaceOption->count() == 0) {
        err << "--seed is required\n\n" << app.help();
        return kExitUsage;
    }
    if (presetOption->count() > 0) {
        const PresetFlags chosen =
            presetFlags(presetName, flagsOption->count() > 0 ? std::optional(cl.flags) : std::nullopt);
        if (!chosen.flags) {
            err << chosen.problem << "\n\n" << app.help();
            return kExitUsage;
        }
        cl.flags = *chosen.flags;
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
    if (surveyOption->count() > 0) {
        // The path, flags and first seed checked as a game's would be.
        const workflow::SurveyRequest request{cl.rom, {cl.seed, cl.flags, cl.music, *colour}, {}, cl.survey};
        return runSurveyCommand(request, list, err, errIsTerminal, stopSignal);
    }
    if (raceOption->count() > 0) {
        return runMakeRace({workflow::ImagePath{cl.rom}, {{}, cl.flags, cl.music, *colour}}, list, err);
    }
    if (openRaceOption->count() > 0) {
        return runOpenRace(cl.rom, openRaceFile, keyFile, {{}, cl.flags, cl.music, *colour}, cl.verbose, list, err);
    }
    StreamDiagnostics verbose(err, err);
    if (diagnostics == nullptr && cl.verbose) {
        diagnostics = &verbose;
    }
    BatchProgress progress(err, *count, errIsTerminal);
    workflow::GenerateRequest request{workflow::ImagePath{cl.rom}, {cl.seed, cl.flags, cl.music, *colour}};
    request.patch = cl.patch;
    request.spoiler = cl.spoiler;
    request.debugLog = cl.log;
    request.count = *count;
    request.hashOnly = cl.hashOnly;
    request.linkAlways = cl.verbose;
    request.listsPaths = true;
    request.diagnostics = diagnostics;
    request.progress = {[&list](const std::string& path) {
                            list.add(path);
                            return list.ok();
                        },
                        [&progress](std::int64_t done) { progress.finished(done); },
                        [&progress](std::int64_t done) { progress.interrupt(done); }, stopSignal};
    const workflow::GenerateOutcome outcome = workflow::generate(request);
    // The name and hash use the code the flags are read as; the player is
    // told, with the code they most likely meant.
    tellFlagsAdvice(err, outcome.flagsAdvice);
    if (cl.hashOnly && outcome.ok) {
        list.add(outcome.hashLine);
        return list.ok() ? kExitSuccess : refuse(err, kStandardOutputFailed);
    }
    if (outcome.listingFailed && std::find(outcome.written.begin(), outcome.written.end(), cl.log) ==
                                     outcome.written.end()) {
        err << kStandardOutputFailed << " The files made are kept; the debug log is not written.\n";
        return kExitRefused;
    }
    for (std::size_t i = 0; i <= outcome.lines.size(); ++i) {
        if (outcome.refusal && i == outcome.refusalAt) {
            refuse(err, *outcome.refusal);
        }
        if (i < outcome.lines.size()) {
            err << outcome.lines[i] + '\n';  // one write a line on the unbuffered stream
        }
    }
    if (outcome.listingFailed) {
        return refuse(err, kStandardOutputFailed);
    }
    if (outcome.stoppedBySignal != 0) {
        return kExitSignalBase + outcome.stoppedBySignal;
    }
    return outcome.ok ? kExitSuccess : kExitRefused;
}

}  // namespace

int runCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err, Diagnostics* diagnostics,
                   bool errIsTerminal, const std::atomic<int>* interruption) {
    int code = kExitRefused;
    try {
        code = run(argc, argv, out, err, diagnostics, errIsTerminal, interruption);
    } catch (const std::exception& e) {
        code = refuse(err, messages::kUnexpectedError, messages::failureDetail(ErrorKind::internal, e.what()));
    } catch (...) {
        code = refuse(err, messages::kUnexpectedError, messages::failureDetail(ErrorKind::internal, {}));
    }
    // Help, the version or the last path may still wait in the buffer.
    if (!out.flush() && code == kExitSuccess) {
        code = refuse(err, kStandardOutputFailed);
    }
    return code;
}

}  // namespace brimvale
