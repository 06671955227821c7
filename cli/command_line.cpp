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
#include "core/diagnostics.h"
#include "core/image_file.h"
#include "core/image_identity.h"
#include "generator/brimvale_generator.h"
#include "steps/patches/hash_symbols.h"
#include "workflow/colour_list.h"
#include "workflow/flags_code.h"
#include "workflow/flags_notes.h"
#include "workflow/input_checks.h"
#include "workflow/messages.h"
#include "workflow/preset_lookup.h"
#include "workflow/share_link.h"
#include "workflow/generate_workflow.h"
#include "workflow/survey_workflow.h"

namespace brimvale {

namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitRefused = 1;
constexpr int kExitUsage = 2;
// A run stopped by a signal returns 128 plus its number, as a shell reports
// a program the signal ended (the program itself ends by the signal).
constexpr int kExitSignalBase = 128;

// The program's own messages about the files of a run.
constexpr std::string_view kControlInPath =
    "The path holds a control character (such as a line break), which the list of files on standard output "
    "could not show: rename the file.";
constexpr std::string_view kStandardOutputFailed = "Standard output could not be written: the run stops.";

namespace fs = std::filesystem;

bool hasControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto code = static_cast<unsigned char>(c);
        return code < 0x20 || code == 0x7F;
    });
}

fs::path folderOf(const fs::path& p) { return p.has_parent_path() ? p.parent_path() : fs::path("."); }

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

// Why the debug log must not be written where --log names it, or nothing:
// it must be a regular file (or none yet) in a folder that exists, and
// neither the image nor any file the run itself writes.
std::optional<std::string> findLogProblem(const CommandLine& cl, std::int64_t firstSeed, std::int64_t count,
                                          const std::string& flags) {
    const std::string refused = "The debug log " + cl.log + " is refused: ";
    if (hasControlCharacter(cl.log)) {
        return refused + "its name holds a control character.";
    }
    const fs::path log(cl.log);
    const fs::path name = log.filename();
    if (name.empty() || name == "." || name == "..") {
        return refused + "it names no file.";
    }
    std::error_code ec;
    if (!fs::is_directory(folderOf(log), ec)) {
        return refused + "its folder " + folderOf(log).string() + " does not exist.";
    }
    if (auto problem = findReplaceProblem(cl.log)) {
        return refused + "it is a folder, a link or another thing that is not a regular file.";
    }
    if (log.lexically_normal() == fs::path(cl.rom).lexically_normal() ||
        (fs::exists(log, ec) && fs::equivalent(log, cl.rom, ec))) {
        return refused + "it would replace the image.";
    }
    if (!fs::equivalent(folderOf(log), folderOf(fs::path(cl.rom)), ec)) {
        return std::nullopt;
    }
    // The run's files are named <image name>_<seed>_<flags> and an ending:
    // the seed is read from the log's name and its files compared.
    const std::string prefix = fs::path(cl.rom).stem().string() + "_";
    const std::string logName = name.string();
    if (logName.compare(0, prefix.size(), prefix) != 0) {
        return std::nullopt;
    }
    const std::size_t digits = logName.find_first_not_of("0123456789", prefix.size());
    const std::optional<std::int64_t> seed = parseSeed(logName.substr(prefix.size(), digits - prefix.size())).value;
    if (!seed || *seed < firstSeed || *seed - firstSeed >= count) {
        return std::nullopt;
    }
    const std::string image = outputPathFor(cl.rom, *seed, flags);
    std::vector<std::string> written{image};
    if (cl.patch) {
        written.push_back(patchPathFor(image));
    }
    if (cl.spoiler) {
        for (std::string& path : workflow::spoilerPathsFor(image)) {
            written.push_back(std::move(path));
        }
    }
    for (const std::string& file : written) {
        if (fs::path(file).filename() == name) {
            return refused + "the run writes " + file + " there.";
        }
    }
    return std::nullopt;
}

// Says which files of a game whose companion file failed are kept and which
// are not.
void reportKeptFiles(std::ostream& err, const std::vector<std::string>& kept,
                     const std::vector<std::string>& notWritten) {
    for (const std::string& path : kept) {
        err << messages::kKeptFile << path << '\n';
    }
    for (const std::string& path : notWritten) {
        err << messages::kNotWrittenFile << path << '\n';
    }
}

// The reason leads: it is what the player acts on; the message the window
// shows as its first sentence follows it.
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
    app.add_option("--color", cl.colour,
                   "Mario's colour: 0 to 10 or a name (Red, Pale Blue, Green, Pink, Sky Blue, "
                   "White, Light Grey, Midnight Blue, Dungeon Green, Plum, Random)")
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
    if (seedOption->count() == 0 && surveyOption->count() == 0) {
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
    if (auto refused = cl.hashOnly ? std::nullopt : workflow::checkPath(cl.rom)) {
        return refuse(err, *refused);
    }
    if (!cl.hashOnly && hasControlCharacter(cl.rom)) {
        return refuse(err, kControlInPath);
    }
    FlagsCode code;
    code.setMusic(cl.music);
    const std::string flags = settleFlags(code, cl.flags);
    if (const std::string note = readAsNote(cl.flags, flags); !note.empty()) {
        // The flags box's rule: a code is read from its digits and shown as
        // the switches it stands for. The name and hash use what it shows;
        // the player is told, with the code they most likely meant.
        err << "--flags " << note;
        if (const std::string intended = readFlagsText(cl.flags).intended; intended != flags) {
            err << " For " << intended << ", give --flags " << intended << ".";
        }
        err << '\n';
    }
    if (!cl.hashOnly) {
        if (auto refused = workflow::checkFlags(flags)) {
            return refuse(err, *refused);
        }
    }
    const auto readSeed = workflow::readSeed(cl.seed);
    if (const auto* refused = std::get_if<workflow::Refusal>(&readSeed)) {
        return refuse(err, *refused);
    }
    const std::optional<std::int64_t> seed{std::get<std::int64_t>(readSeed)};

    if (surveyOption->count() > 0) {
        workflow::SurveyRequest request{cl.rom, flags, code.options(*colour), cl.seed, cl.survey, 0, {}};
        return runSurveyCommand(request, list, err, errIsTerminal, stopSignal);
    }
    if (cl.hashOnly) {
        list.add(patches::hashSymbolLine(*seed, flags));
        return list.ok() ? kExitSuccess : refuse(err, kStandardOutputFailed);
    }
    // Every seed of the batch must be a seed a single run accepts.
    if (*count - 1 > std::numeric_limits<std::int64_t>::max() - *seed) {
        return refuse(err, messages::kBadSeed,
                      "The last seed of the batch, " + std::to_string(*seed) + " + " + std::to_string(*count - 1) +
                          ", would be larger than 9223372036854775807.");
    }

    if (!cl.log.empty()) {
        if (auto problem = findLogProblem(cl, *seed, *count, flags)) {
            return refuse(err, *problem);
        }
    }

    StreamDiagnostics verbose(err, err);
    if (diagnostics == nullptr && cl.verbose) {
        diagnostics = &verbose;
    }
    BrimvaleGenerator generator;
    generator.setDiagnostics(diagnostics);
    generator.setWritePatch(cl.patch);
    const GameOptions options = code.options(*colour);

    // The level shuffle writes each game's log into a temporary file beside
    // the log; the last finished game's log is kept and put in place whole
    // when the run ends, so that a failed game never touches the log.
    std::optional<TemporaryFile> logScratch;
    std::optional<std::string> keptLog;
    if (!cl.log.empty()) {
        logScratch.emplace(cl.log);
        if (logScratch->problem()) {
            return refuse(err, "The debug log " + cl.log + " cannot be written.", *logScratch->problem());
        }
        generator.setDebugLogPath(logScratch->path());
    }

    // The image is read and checked once; every game of a batch reuses the
    // output buffer of the one before.
    // Identified once (its CRC-32), not once per game.
    auto read = workflow::readImage(generator, cl.rom);
    if (const auto* refused = std::get_if<workflow::Refusal>(&read)) {
        return refuse(err, *refused);
    }
    const PreparedImage& prepared = std::get<PreparedImage>(read);
    OutputSet outputs(cl.rom);
    const auto keep = [&](const std::string& path) {
        outputs.add(path);
        list.add(path);
        return list.ok();
    };
    std::vector<std::uint8_t> output;
    BatchProgress progress(err, *count, errIsTerminal);
    int exitCode = kExitSuccess;
    std::int64_t made = 0;
    for (; made < *count && list.ok(); ++made) {
        if (const int signal = stopSignal(); signal != 0) {
            progress.interrupt(made);
            err << "Stopped by signal " << signal << ": "
                << (made == 0   ? std::string("no game was made.")
                    : made == 1 ? std::string("the game made is kept.")
                                : "the " + std::to_string(made) + " games made are kept.")
                << '\n';
            exitCode = kExitSignalBase + signal;
            break;
        }
        const std::int64_t gameSeed = *seed + made;
        const workflow::WrittenGame game =
            workflow::writeGame(generator, {cl.rom, prepared, gameSeed, flags, options, cl.spoiler}, output, keep);
        if (!game.written.empty() && logScratch) {
            keptLog = readTextFile(logScratch->path()).value_or(std::string());
        }
        if (!list.ok()) {
            ++made;
            break;  // nothing more is written that could not be listed
        }
        if (game.image.empty()) {
            // Nothing of this game is on disk: the generation or its image failed.
            progress.interrupt(made);
            if (*count > 1) {
                err << "The game for seed " << gameSeed << " failed; "
                    << (made == 0   ? std::string("no game was made.")
                        : made == 1 ? std::string("the game before it is kept.")
                                    : "the " + std::to_string(made) + " games before it are kept.")
                    << '\n';
            }
            exitCode = refuse(err, *game.failure);
            break;
        }
        // The image is there; a companion file that fails leaves it and the
        // companions written before, said on standard error.
        if (game.failure) {
            progress.interrupt(made);
            refuse(err, *game.failure);
            reportKeptFiles(err, game.written, game.notWritten);
            if (*count > 1) {
                err << "The batch stops at seed " << gameSeed << "; "
                    << (made == 0   ? std::string("no game before it was made.")
                        : made == 1 ? std::string("the game before it is kept.")
                                    : "the " + std::to_string(made) + " games before it are kept.")
                    << '\n';
            } else {
                reportGame(err, gameSeed, flags, generator.inputIdentity());
            }
            exitCode = kExitRefused;
            ++made;
            break;
        }
        if (*count == 1 && list.ok()) {
            reportGame(err, gameSeed, flags, generator.inputIdentity());
            if (cl.verbose || !pageAddress().empty()) {
                // No link of flags the page would read as another game.
                const SharedSettings shared{std::to_string(gameSeed), flags, cl.music, *colour};
                const std::string problem = shareLinkProblem(shared);
                err << (problem.empty() ? std::string(kShareLinkLabel) + shareLink(pageAddress(), shared) : problem)
                    << '\n';
            }
        }
        progress.finished(made + 1);
    }
    if (!list.ok()) {
        progress.interrupt(made);
        err << kStandardOutputFailed << " The files made are kept; the debug log is not written.\n";
        return kExitRefused;
    }
    if (keptLog) {
        if (auto problem = outputs.write(cl.log, *keptLog)) {
            err << "The debug log " << cl.log << " could not be written.\n" << *problem << '\n';
            exitCode = exitCode == kExitSuccess ? kExitRefused : exitCode;
        } else {
            list.add(cl.log);
        }
    }
    if (*count > 1 && exitCode == kExitSuccess) {
        // Every game of a batch comes from the one image; its notes are said once.
        reportImage(err, generator.inputIdentity());
    }
    return list.ok() ? exitCode : refuse(err, kStandardOutputFailed);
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
