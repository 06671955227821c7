#include "workflow/door.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <limits>
#include <string_view>
#include <utility>

#include "core/image_file.h"
#include "core/output_names.h"
#include "generator/brimvale_generator.h"
#include "maps/map_labels.h"
#include "maps/map_svg.h"
#include "maps/record_marks.h"
#include "maps/spoiler_html.h"
#include "maps/world_map.h"
#include "workflow/flags_code.h"
#include "workflow/flags_notes.h"
#include "workflow/input_checks.h"
#include "workflow/messages.h"
#include "workflow/received_patch_file.h"
#include "workflow/share_link.h"

namespace brimvale::workflow {

namespace {

namespace fs = std::filesystem;

// A path listed on a line of its own must not break the list.
constexpr std::string_view kControlInPath =
    "The path holds a control character (such as a line break), which the list of files on standard output "
    "could not show: rename the file.";

bool hasControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto code = static_cast<unsigned char>(c);
        return code < 0x20 || code == 0x7F;
    });
}

fs::path folderOf(const fs::path& p) { return p.has_parent_path() ? p.parent_path() : fs::path("."); }

Refusal plainRefusal(std::string message, std::string reason = {}) {
    return Refusal{std::move(message), std::move(reason), ErrorKind::imageRefused, false, {}};
}

// "no game was made." and its kin: how many games of a batch are kept.
std::string gamesKept(std::int64_t made, std::string_view none, std::string_view one, std::string_view many) {
    return made == 0 ? std::string(none) : made == 1 ? std::string(one) : "the " + std::to_string(made) + std::string(many);
}

// Why the debug log must not be written where it is asked for, or nothing:
// it must be a regular file (or none yet) in a folder that exists, and
// neither the image nor any file the run itself writes.
std::optional<std::string> findLogProblem(const GenerateRequest& request, const std::string& rom,
                                          std::int64_t firstSeed, const std::string& flags) {
    const std::string& logPath = request.debugLog;
    const std::string refused = "The debug log " + logPath + " is refused: ";
    if (hasControlCharacter(logPath)) {
        return refused + "its name holds a control character.";
    }
    const fs::path log(logPath);
    const fs::path name = log.filename();
    if (name.empty() || name == "." || name == "..") {
        return refused + "it names no file.";
    }
    std::error_code ec;
    if (!fs::is_directory(folderOf(log), ec)) {
        return refused + "its folder " + folderOf(log).string() + " does not exist.";
    }
    if (auto problem = findReplaceProblem(logPath)) {
        return refused + "it is a folder, a link or another thing that is not a regular file.";
    }
    if (log.lexically_normal() == fs::path(rom).lexically_normal() ||
        (fs::exists(log, ec) && fs::equivalent(log, rom, ec))) {
        return refused + "it would replace the image.";
    }
    if (!fs::equivalent(folderOf(log), folderOf(fs::path(rom)), ec)) {
        return std::nullopt;
    }
    // The run's files are named <image name>_<seed>_<flags> and an ending:
    // the seed is read from the log's name and its files compared.
    const std::string prefix = fs::path(rom).stem().string() + "_";
    const std::string logName = name.string();
    if (logName.compare(0, prefix.size(), prefix) != 0) {
        return std::nullopt;
    }
    const std::size_t digits = logName.find_first_not_of("0123456789", prefix.size());
    const std::optional<std::int64_t> seed = parseSeed(logName.substr(prefix.size(), digits - prefix.size())).value;
    if (!seed || *seed < firstSeed || *seed - firstSeed >= request.count) {
        return std::nullopt;
    }
    const std::string image = outputPathFor(rom, *seed, flags);
    std::vector<std::string> written{image};
    if (request.patch) {
        written.push_back(patchPathFor(image));
    }
    if (request.spoiler) {
        for (std::string& path : spoilerPathsFor(image)) {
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

// The link to the game's settings on the page, or why there is none; empty
// when the build names no page and none is asked for.
std::string linkLine(const GenerateRequest& request, std::int64_t seed, const std::string& flags) {
    const std::string address(request.pageAddress.value_or(std::string(pageAddress())));
    if ((!request.linkAlways && address.empty()) || request.settings.colour < 0) {
        return {};
    }
    // No link of flags the page would read as another game: the reason instead.
    const GameSettings shared{std::to_string(seed), flags, request.settings.music, request.settings.colour};
    const std::string problem = shareLinkProblem(shared);
    return problem.empty() ? std::string(kShareLinkLabel) + shareLink(address, shared) : problem;
}

void refuse(GenerateOutcome& outcome, Refusal refusal) {
    outcome.refusalAt = outcome.lines.size();
    outcome.refusal = std::move(refusal);
}

void call(const std::function<void(std::int64_t)>& f, std::int64_t done) {
    if (f) f(done);
}

// The games of an image file, written beside it.
void generateFiles(const GenerateRequest& request, const std::string& rom, const GameOptions& options,
                   GenerateOutcome& outcome) {
    const Progress& progress = request.progress;
    const std::int64_t count = request.count;
    const std::int64_t seed = outcome.seed;
    if (!request.debugLog.empty() && !request.quietLog) {
        if (auto problem = findLogProblem(request, rom, seed, outcome.flags)) {
            return refuse(outcome, plainRefusal(std::move(*problem)));
        }
    }
    BrimvaleGenerator generator;
    generator.setDiagnostics(request.diagnostics);
    generator.setRecord(&outcome.record);
    if (request.knownImages) {
        generator.setKnownImages(*request.knownImages);
    }

    // The level shuffle writes each game's log into a temporary file beside
    // the log; the last finished game's log is kept and put in place whole
    // when the run ends, so that a failed game never touches the log.
    std::optional<TemporaryFile> logScratch;
    std::optional<std::string> keptLog;
    if (!request.debugLog.empty()) {
        if (request.quietLog) {
            std::error_code ec;
            fs::create_directories(fs::path(request.debugLog).parent_path(), ec);
        }
        logScratch.emplace(request.debugLog);
        if (!logScratch->problem()) {
            generator.setDebugLogPath(logScratch->path());
        } else if (request.quietLog) {
            logScratch.reset();
        } else {
            return refuse(outcome,
                          plainRefusal("The debug log " + request.debugLog + " cannot be written.", *logScratch->problem()));
        }
    }

    // The image is read and identified once; every game of a batch reuses
    // the output buffer of the one before. A single game with no patch
    // needs the image as read no more once it is made: it is made where the
    // image was read, with no second image in memory.
    auto read = readImage(generator, rom);
    if (auto* refused = std::get_if<Refusal>(&read)) {
        return refuse(outcome, std::move(*refused));
    }
    PreparedImage& prepared = std::get<PreparedImage>(read);
    const bool inPlace = count == 1 && !request.patch;
    std::vector<std::uint8_t>& buffer = inPlace ? prepared.bytes : outcome.output;
    OutputSet outputs(rom);
    bool listed = true;
    const auto keep = [&](const std::string& path) {
        outputs.add(path);
        outcome.written.push_back(path);
        listed = !progress.written || progress.written(path);
        return listed;
    };
    std::int64_t& made = outcome.made;
    for (; made < count && listed; ++made) {
        if (const int signal = progress.stopSignal ? progress.stopSignal() : 0; signal != 0) {
            call(progress.interrupted, made);
            outcome.lines.push_back("Stopped by signal " + std::to_string(signal) + ": " +
                                    gamesKept(made, "no game was made.", "the game made is kept.", " games made are kept."));
            outcome.stoppedBySignal = signal;
            break;
        }
        const std::int64_t gameSeed = seed + made;
        WrittenGame game =
            writeGame(generator, {rom, prepared, gameSeed, outcome.flags, options, request.spoiler, request.patch},
                      buffer, keep);
        outcome.identity = generator.inputIdentity();
        if (!game.written.empty() && logScratch) {
            keptLog = readTextFile(logScratch->path()).value_or(std::string());
        }
        if (!listed) {
            ++made;
            break;  // nothing more is written that could not be listed
        }
        if (game.image.empty()) {
            // Nothing of this game is on disk: the generation or its image failed.
            call(progress.interrupted, made);
            if (count > 1) {
                outcome.lines.push_back("The game for seed " + std::to_string(gameSeed) + " failed; " +
                                        gamesKept(made, "no game was made.", "the game before it is kept.",
                                                  " games before it are kept."));
            }
            refuse(outcome, std::move(*game.failure));
            break;
        }
        outcome.outputPath = game.image;
        // The image is there; a companion file that fails leaves it and the
        // companions written before.
        if (game.failure) {
            call(progress.interrupted, made);
            refuse(outcome, std::move(*game.failure));
            for (const std::string& path : game.written) outcome.lines.push_back(std::string(messages::kKeptFile) + path);
            for (const std::string& path : game.notWritten) {
                outcome.lines.push_back(std::string(messages::kNotWrittenFile) + path);
            }
            outcome.notWritten = std::move(game.notWritten);
            if (count > 1) {
                outcome.lines.push_back("The batch stops at seed " + std::to_string(gameSeed) + "; " +
                                        gamesKept(made, "no game before it was made.", "the game before it is kept.",
                                                  " games before it are kept."));
            } else {
                describeGame(outcome, request);
                // The message says the game is there and what is not, the
                // detail why and which of its files are kept.
                outcome.message += "\n\n" + outcome.refusal->message;
                outcome.detail = outcome.refusal->reason + "\n";
                for (std::size_t i = 1; i < game.written.size(); ++i) {
                    outcome.detail += std::string(messages::kKeptFile) + game.written[i] + "\n";
                }
                for (const std::string& path : outcome.notWritten) {
                    outcome.detail += std::string(messages::kNotWrittenFile) + path + "\n";
                }
            }
            ++made;
            break;
        }
        if (count == 1) {
            outcome.hashPictures = generator.hashPictures();
            describeGame(outcome, request);
            if (!outcome.link.empty()) outcome.lines.push_back(outcome.link);
        }
        call(progress.finished, made + 1);
    }
    if (!listed) {
        call(progress.interrupted, made);
        outcome.listingFailed = true;
        return;
    }
    bool logFailed = false;
    if (keptLog) {
        if (auto problem = outputs.write(request.debugLog, *keptLog); problem && request.quietLog) {
            // The developer's log: the older one stays, and nothing is said.
        } else if (problem) {
            outcome.lines.push_back("The debug log " + request.debugLog + " could not be written.");
            outcome.lines.push_back(*problem);
            outcome.notWritten.push_back(request.debugLog);
            logFailed = true;
        } else if (keep(request.debugLog); !listed) {
            outcome.listingFailed = true;
        }
    }
    if (count > 1 && !outcome.refusal && !outcome.stoppedBySignal && !logFailed) {
        // Every game of a batch comes from the one image; its notes are said once.
        outcome.imageNotes = imageNoteLines(outcome.identity);
        outcome.lines.insert(outcome.lines.end(), outcome.imageNotes.begin(), outcome.imageNotes.end());
    }
    outcome.ok = !outcome.refusal && !outcome.stoppedBySignal && !logFailed && !outcome.listingFailed;
}

// A game of an image in memory: nothing is written.
void generateInMemory(const GenerateRequest& request, const ImageBytes& image, const GameOptions& options,
                      GenerateOutcome& outcome) {
    if (!image.unreadable.empty()) {
        Refusal refused{std::string(messages::kUnexpectedError), image.unreadable, ErrorKind::fileSystem, true, {}};
        return refuse(outcome, std::move(refused));
    }
    BrimvaleGenerator generator;
    // Every generation gathers its record as the steps run, at no cost worth
    // a slower path; the spoiler is made from it only when it is wanted.
    generator.setRecord(&outcome.record);
    // The prepared copy is the player's to lose: the game is made in it, and
    // the patch below is made from the bytes as they were chosen.
    PreparedImage prepared = generator.prepareInput(image.bytes);
    const bool made = generator.randomizeImageInto(prepared, prepared.bytes, outcome.seed, outcome.flags, options);
    outcome.output = std::move(prepared.bytes);
    if (!made) {
        // The page's reason is the generator's own, as it always was.
        return refuse(outcome, Refusal{std::string(messages::kUnexpectedError), generator.lastError(),
                                       generator.lastErrorKind(), true, generator.lastError()});
    }
    outcome.made = 1;
    outcome.outputPath = outputPathFor(image.fileName, outcome.seed, outcome.flags);
    outcome.identity = generator.inputIdentity();
    outcome.hashPictures = generator.hashPictures();
    describeGame(outcome, request);
    if (request.patch) {
        // The patch turns the player's file, as it was chosen, into the
        // output: the same bytes as the command line's.
        outcome.patch =
            makeGenerationPatch(image.bytes, outcome.output, outcome.identity, outcome.seed, outcome.flags, options);
        outcome.patchName = patchPathFor(outcome.outputPath);
    }
    if (request.spoiler) {
        for (const SpoilerFile& file : kSpoilerFiles) {
            outcome.spoiler.push_back({file.key, companionPathFor(outcome.outputPath, file.ending),
                                       file.render(outcome.record, outcome.output)});
        }
        outcome.maps = spoilerMapViews(outcome.record, outcome.output, outcome.identity, &outcome.mapsMs);
    }
    outcome.ok = true;
}

}  // namespace

bool checkRequest(const GenerateRequest& request, GenerateOutcome& outcome, GameOptions& options) {
    const auto* file = std::get_if<ImagePath>(&request.image);
    const std::string& name = file ? file->path : std::get<ImageBytes>(request.image).fileName;
    if (!request.hashOnly) {
        if (auto refused = checkPath(name)) {
            refuse(outcome, std::move(*refused));
            return false;
        }
        if (request.listsPaths && hasControlCharacter(name)) {
            refuse(outcome, plainRefusal(std::string(kControlInPath)));
            return false;
        }
    }
    const GameSettings& settings = request.settings;
    if (request.switches) {
        outcome.flags = settings.flags;
        const SwitchSet coded = request.switches->without(kSwitchOutsideCode);
        options = optionsWith(settings.music ? coded | SwitchSet(kSwitchOutsideCode) : coded, settings.colour);
    } else {
        TypedFlags typed = typedFlags(settings.flags, settings.music, settings.colour);
        outcome.flags = std::move(typed.shown);
        options = typed.options;
        // The flags box's rule: a code is read from its digits and shown as
        // the switches it stands for; the name and hash use what it shows.
        outcome.flagsAdvice = flagsAdvice(settings.flags, outcome.flags);
    }
    outcome.noOptionNote = noOptionNote(options);
    if (!request.hashOnly) {
        if (auto refused = checkFlags(outcome.flags)) {
            refuse(outcome, std::move(*refused));
            return false;
        }
    }
    if (request.progress.accepted && !request.progress.accepted()) {
        outcome.declined = true;
        return false;
    }
    auto seed = readSeed(settings.seed);
    if (auto* refused = std::get_if<Refusal>(&seed)) {
        refuse(outcome, std::move(*refused));
        return false;
    }
    outcome.seed = std::get<std::int64_t>(seed);
    // Every seed of a batch must be a seed a single run accepts.
    if (!request.hashOnly && request.count - 1 > std::numeric_limits<std::int64_t>::max() - outcome.seed) {
        refuse(outcome, plainRefusal(std::string(messages::kBadSeed),
                                     "The last seed of the batch, " + std::to_string(outcome.seed) + " + " +
                                         std::to_string(request.count - 1) +
                                         ", would be larger than 9223372036854775807."));
        return false;
    }
    return true;
}

std::string fewestLevelsLine(const std::array<std::optional<int>, 8>& fewest) {
    if (std::none_of(fewest.begin(), fewest.end(), [](const std::optional<int>& n) { return n.has_value(); })) {
        return std::string(messages::kNoWayFoundAnywhere);
    }
    std::string line;
    int total = 0;
    bool all = true;
    for (std::size_t w = 0; w < fewest.size(); ++w) {
        line += (w == 0 ? "World " : ", World ") + std::to_string(w + 1) + ": " +
                (fewest[w] ? std::to_string(*fewest[w]) : std::string(messages::kNoWayFound));
        total += fewest[w].value_or(0);
        all = all && fewest[w].has_value();
    }
    return all ? line + " (" + std::to_string(total) + " in all)" : line;
}

std::string successMessage(const std::string& outputPath, const std::string& hashLine,
                           const std::vector<std::string>& imageNotes, const std::string& link,
                           const std::string& fewestLevels) {
    // The success text stays the message's first line; what the player
    // compares before a race and what the image was come below it.
    std::string text = messages::success(outputPath) + "\n\nHash: " + hashLine;
    if (!fewestLevels.empty()) {
        text += "\n" + std::string(messages::kFewestLevels) + ": " + fewestLevels;
    }
    for (const std::string& note : imageNotes) {
        text += "\n\n" + note;
    }
    return link.empty() ? text : text + "\n\n" + link;
}

void describeGame(GenerateOutcome& outcome, const GenerateRequest& request) {
    const std::int64_t seed = outcome.seed;
    outcome.hashLine = patches::hashSymbolLine(seed, outcome.flags);
    for (const std::string_view name : patches::hashSymbolNames(seed, outcome.flags)) {
        outcome.hashNames.emplace_back(name);
    }
    outcome.imageNotes = imageNoteLines(outcome.identity);
    outcome.link = linkLine(request, seed, outcome.flags);
    outcome.lines.push_back("Hash: " + outcome.hashLine);
    // The routes the generator read from the game made (a failed companion
    // file leaves them; only a game not made has none).
    outcome.fewestLevels = {};
    outcome.fewestLevelsLine.clear();
    if (outcome.record.routes) {
        for (std::size_t w = 0; w < outcome.fewestLevels.size(); ++w) {
            const overworld::WorldRoute& route = (*outcome.record.routes)[w];
            if (route.finishable) outcome.fewestLevels[w] = route.panels;
        }
        outcome.fewestLevelsLine = fewestLevelsLine(outcome.fewestLevels);
        outcome.lines.push_back(std::string(messages::kFewestLevels) + ": " + outcome.fewestLevelsLine);
    }
    outcome.lines.insert(outcome.lines.end(), outcome.imageNotes.begin(), outcome.imageNotes.end());
    outcome.headline = messages::success(outcome.outputPath);
    outcome.message = successMessage(outcome.outputPath, outcome.hashLine, outcome.imageNotes, outcome.link,
                                     outcome.fewestLevelsLine);
}

GenerateOutcome generate(const GenerateRequest& request) {
    GenerateOutcome outcome;
    GameOptions options;
    if (!checkRequest(request, outcome, options)) {
        return outcome;
    }
    if (request.hashOnly) {
        outcome.hashLine = patches::hashSymbolLine(outcome.seed, outcome.flags);
        outcome.ok = true;
    } else if (const auto* file = std::get_if<ImagePath>(&request.image)) {
        generateFiles(request, file->path, options, outcome);
    } else {
        generateInMemory(request, std::get<ImageBytes>(request.image), options, outcome);
    }
    return outcome;
}

std::vector<WorldMapView> spoilerMapViews(const GenerationRecord& record, const std::vector<std::uint8_t>& output,
                                          const ImageIdentity& input, double* milliseconds) {
    const auto start = std::chrono::steady_clock::now();
    const RomImage image(output);
    const std::vector<maps::WorldMap> drawn = maps::drawWorldMaps(image, input);
    const std::vector<maps::MapMarks> marks = maps::marksFromRecord(record, image);
    std::vector<WorldMapView> views;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const maps::WorldMap& map = drawn[i];
        WorldMapView view;
        view.world = map.world;
        view.screens = map.screens;
        const std::vector<maps::PlacedLabel> labels = maps::placeLevelLabels(marks[i], map.screens);
        view.svg = maps::renderWorldSvg(map, marks[i], labels);
        view.panel = maps::worldPanel(map, marks[i], labels);
        views.push_back(std::move(view));
    }
    if (milliseconds != nullptr) {
        *milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    return views;
}

double mapDrawingMs(const std::vector<std::uint8_t>& image) {
    const RomImage bytes(image);
    const auto start = std::chrono::steady_clock::now();
    const std::vector<maps::WorldMap> drawn = maps::drawWorldMaps(bytes, ImageIdentity{0, "timed image", false});
    const maps::MapMarks none;
    std::size_t size = 0;
    for (const maps::WorldMap& map : drawn) size += maps::renderWorldSvg(map, none).size();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return size > 0 ? ms : -1.0;
}

namespace {

std::string joinedSymbols(const std::vector<std::string>& symbols) {
    std::string line;
    for (const std::string& symbol : symbols) {
        line += (line.empty() ? "" : ", ") + symbol;
    }
    return line;
}

// What an unverified patch's metadata says, shown as untrusted text.
std::string claimedSettings(const PatchMetadata& metadata) {
    std::string said;
    if (metadata.named.seed) said += "seed " + metadata.settings.seed;
    if (metadata.named.flags) said += (said.empty() ? "flags " : ", flags ") + shownText(metadata.settings.flags);
    return said.empty() ? said : "The patch names " + said + ", which this version does not confirm.";
}

}  // namespace

ApplyPatchOutcome applyPatch(const ApplyPatchRequest& request) {
    ApplyPatchOutcome outcome;
    ReceivedPatch& received = outcome.received;
    const auto* imageFile = std::get_if<ImagePath>(&request.image);
    const auto* patchFile = std::get_if<PatchPath>(&request.patch);
    if (imageFile && patchFile) {
        if (request.listsPaths && (hasControlCharacter(imageFile->path) || hasControlCharacter(patchFile->path))) {
            outcome.lines.emplace_back(kControlInPath);
            return outcome;
        }
        ReceivedPatchFile applied = applyReceivedPatchFile(imageFile->path, patchFile->path);
        received = std::move(applied.received);
        outcome.outputPath = std::move(applied.outputPath);
        if (outcome.outputPath.empty()) {
            outcome.lines.push_back(received.message);
            if (!applied.detail.empty()) outcome.lines.push_back(applied.detail);
            return outcome;
        }
    } else {
        const auto& image = std::get<ImageBytes>(request.image);
        const auto& patch = std::get<PatchBytes>(request.patch);
        received = applyReceivedPatch(image.bytes, image.fileName, patch.bytes, patch.fileName);
        outcome.outputPath = received.outputName;
        if (received.verdict == ReceivedPatch::Verdict::refused) {
            outcome.lines.push_back(received.message);
            return outcome;
        }
    }
    outcome.ok = true;
    if (received.sealed()) {
        // Its own kind: neither verified nor suspect.
        outcome.lines = {received.message, received.check,
                         "Hash: " + joinedSymbols(received.hashSymbols),
                         "Commitment: " + *received.metadata.commitment};
    } else if (received.verified()) {
        outcome.lines = {received.message, "Seed: " + received.metadata.settings.seed,
                         "Flags: " + received.metadata.settings.flags,
                         // As the written file shows them.
                         "Hash: " + joinedSymbols(received.hashSymbols), received.check};
    } else {
        // The reason first; what the metadata claims is not the game's.
        outcome.lines = {received.check, received.message};
        if (std::string claims = claimedSettings(received.metadata); !claims.empty()) {
            outcome.lines.push_back(std::move(claims));
        }
    }
    return outcome;
}

}  // namespace brimvale::workflow
