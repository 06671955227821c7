#include "generator/brimvale_generator.h"

#include <exception>
#include <new>
#include <optional>

#include "core/bps_patch.h"
#include "core/crc32.h"
#include "core/generation_error.h"
#include "core/image_file.h"
#include "core/version.h"
#include "core/world_tables.h"
#include "generator/input_check.h"
#include "steps/enemies/koopa_kids.h"
#include "steps/enemies/stage_enemies.h"
#include "steps/items/anchor.h"
#include "steps/items/card_game.h"
#include "steps/items/chest_items.h"
#include "steps/items/item_blocks.h"
#include "steps/levels/autoscroll_patches.h"
#include "steps/levels/hammer_spots.h"
#include "steps/levels/level_shuffle.h"
#include "steps/levels/world_order.h"
#include "steps/looks/player_palette.h"
#include "steps/looks/stage_music.h"
#include "steps/overworld/map_hammer_bros.h"
#include "steps/overworld/pipe_network.h"
#include "steps/overworld/warp_zones.h"
#include "steps/overworld/world_routes.h"
#include "steps/patches/fixed_texts.h"
#include "steps/patches/hash_code.h"
#include "steps/patches/hash_symbols.h"
#include "steps/patches/standing_fixes.h"
#include "steps/text/letters.h"

namespace brimvale {

namespace {

// Opens the level shuffle's debug log (truncated) for one run of the shuffle
// when a path is set, and closes it again whatever happens.
class DebugLogSession {
public:
    DebugLogSession(std::ofstream& log, const std::filesystem::path& path) : log_(log) {
        if (log_.is_open()) {
            log_.close();
        }
        log_.clear();
        if (!path.empty()) {
            log_.open(path, std::ios::out | std::ios::trunc);
        }
    }
    ~DebugLogSession() {
        log_.close();
        log_.clear();
    }
    DebugLogSession(const DebugLogSession&) = delete;
    DebugLogSession& operator=(const DebugLogSession&) = delete;

private:
    std::ofstream& log_;
};

}  // namespace

std::string BrimvaleGenerator::generateGame(const std::string& fileName, std::int64_t seed, const std::string& flags,
                                            const GameOptions& options) {
    lastError_.clear();
    try {
        auto input = readInput(fileName);
        if (!input) {
            return {};
        }
        std::vector<std::uint8_t> output;
        if (!randomizeImageInto(*input, output, seed, flags, options)) {
            return {};
        }
        std::string outputPath = outputPathFor(fileName, seed, flags);
        if (auto problem = writeOutputImage(fileName, outputPath, output)) {
            fail(ErrorKind::fileSystem, std::move(*problem));
            return {};
        }
        return outputPath;
    } catch (...) {
        failWithCurrentException();
    }
    return {};
}

std::optional<PreparedImage> BrimvaleGenerator::readInput(const std::string& fileName) {
    lastError_.clear();
    try {
        diagnose(DiagnosticStream::standardError, "Reading file");
        auto input = readImageFile(fileName);
        if (!input.bytes) {
            diagnose(DiagnosticStream::standardOutput, "Error opening file.");
            fail(input.kind, input.error);
            return std::nullopt;
        }
        return prepareInput(std::move(*input.bytes));
    } catch (...) {
        failWithCurrentException();
    }
    return std::nullopt;
}

PreparedImage BrimvaleGenerator::prepareInput(std::vector<std::uint8_t> file) const {
    PreparedImage prepared = prepareImage(std::move(file), knownImages_);
    // The check reads the bytes where they are, lent to it and taken back:
    // a copy of the whole image would cost more than the check itself.
    RomImage lent(std::move(prepared.bytes));
    try {
        prepared.refusal = findImageProblem(lent);
        if (!prepared.refusal) {
            prepared.finishableWorlds = overworld::finishableWorlds(lent);
        }
        prepared.checked = true;
    } catch (...) {
        prepared.refusal.reset();  // each generation checks and reports it as it would
    }
    prepared.bytes = lent.release();
    return prepared;
}

bool BrimvaleGenerator::randomizeImageInto(const PreparedImage& input, std::vector<std::uint8_t>& output,
                                           std::int64_t seed, const std::string& flags, const GameOptions& options) {
    lastError_.clear();
    try {
        if (&output != &input.bytes) {
            output.assign(input.bytes.begin(), input.bytes.end());
        }
    } catch (...) {
        output.clear();
        failWithCurrentException();
        return false;
    }
    inputIdentity_ = input.identity;
    return generatePrepared(output, seed, flags, options, &input);
}

bool BrimvaleGenerator::generatePrepared(std::vector<std::uint8_t>& image, std::int64_t seed, const std::string& flags,
                                         const GameOptions& options, const PreparedImage* input) {
    hashPictures_.reset();
    worldsChecked_ = {};
    worldRoutes_ = {};
    setImage(std::move(image));
    bool done = false;
    try {
        startRecord(seed, flags, options);
        if (auto problem = input != nullptr && input->checked ? input->refusal : findImageProblem(romImage)) {
            throw GenerationError(*problem, ErrorKind::imageRefused);
        }
        if (inputIdentity_.known()) {
            hashPictures_ = patches::knownImageHashPictures(romImage, seed, flags);
        }
        // Every world the input lets Mario finish must stay finishable: a
        // game that closes one is never written. A world the input itself
        // does not let him finish (a modified map, or one the route finder
        // cannot read) is not held against the output.
        const std::array<bool, 8> finishable = input != nullptr && input->checked && input->finishableWorlds
                                                   ? *input->finishableWorlds
                                                   : overworld::finishableWorlds(romImage);
        runSteps(seed, options);
        patches::writeFixedTexts(romImage);
        patches::fixBugs(romImage);
        patches::addHashCode(romImage, seed, flags);
        overworld::RouteCheck routes = overworld::checkWorldRoutes(romImage, finishable);
        if (routes.refusal) {
            throw GenerationError(*routes.refusal, ErrorKind::internal);
        }
        worldsChecked_ = finishable;
        target().routes = routes.routes;
        worldRoutes_ = std::move(routes.routes);
        done = true;
    } catch (...) {
        failWithCurrentException();
    }
    if (debugLog.is_open()) {
        debugLog.close();
    }
    // The buffer goes back to the caller either way; a failed generation
    // leaves it empty, with its memory kept for the next one.
    image = romImage.release();
    if (!done) {
        image.clear();
    }
    romImage = RomImage();
    romSize = 0;
    return done;
}

void BrimvaleGenerator::fail(ErrorKind kind, std::string reason) {
    lastErrorKind_ = kind;
    lastError_ = std::move(reason);
}

// Called inside a catch block: every fault, of whatever type, ends the
// generation as a failure with a reason.
void BrimvaleGenerator::failWithCurrentException() noexcept {
    try {
        try {
            throw;
        } catch (const GenerationError& e) {
            fail(e.kind(), e.what());
        } catch (const std::bad_alloc&) {
            fail(ErrorKind::internal, "There was not enough memory to generate the game.");
        } catch (const std::exception& e) {
            fail(ErrorKind::internal, std::string("An internal fault ended the generation: ") + e.what());
        } catch (...) {
            fail(ErrorKind::internal, "An internal fault of an unknown kind ended the generation.");
        }
    } catch (...) {
        // Not even the reason could be kept: the kind alone tells it.
        lastErrorKind_ = ErrorKind::internal;
        lastError_.clear();
    }
}

void BrimvaleGenerator::diagnose(DiagnosticStream stream, std::string_view text) {
    if (diagnostics_ != nullptr) {
        diagnostics_->line(stream, text);
    }
}

void BrimvaleGenerator::setImage(std::vector<std::uint8_t> bytes) {
    romImage = RomImage(std::move(bytes));
    romSize = romImage.size();
    bonusAreaLayouts.clear();
    bonusAreaEnemies.clear();
    bonusWorlds.clear();
}

void BrimvaleGenerator::runSteps(std::int64_t seed, const GameOptions& options) {
    for (const auto& planned : planSteps(seed, options)) {
        runStep(planned, options);
    }
}

// The settings, and the input's level pointers for the names of levels. An
// image whose tables cannot be read is refused by the image check that
// follows; its record keeps no levels.
void BrimvaleGenerator::startRecord(std::int64_t seed, const std::string& flags, const GameOptions& options) {
    GenerationRecord& r = target();
    r = GenerationRecord{};
    r.seed = seed;
    r.flags = flags;
    r.options = options;
    r.version = BRIMVALE_VERSION;
    r.hashSymbols = patches::hashSymbols(seed, flags);
    r.imageCrc = inputIdentity_.crc;
    r.imageFileCrc = inputIdentity_.fileCrc;
    r.imageName = std::string(inputIdentity_.knownName);
    r.headerAdded = inputIdentity_.headerAdded;
    r.steps.reserve(kStepCount);
    try {
        r.input = readInputGame(romImage);
        for (int world = 1; world <= 8; ++world) {
            auto& levels = r.inputLevels[static_cast<std::size_t>(world - 1)];
            const WorldTable table = worldTable(romImage, world);
            levels.reserve(static_cast<std::size_t>(table.count));
            for (int entry = 0; entry < table.count; ++entry) {
                levels.push_back(levelPointersAt(romImage, world, entry));
            }
        }
    } catch (const GenerationError&) {
        r.inputLevels = {};
    }
}

// Runs the step and keeps what it decided in the record.
void BrimvaleGenerator::runStep(const PlannedStep& planned, const GameOptions& o) {
    auto levelShuffle = levelShuffleState();
    StepRun run{romImage, planned.seed, o, levelShuffle};
    std::optional<DebugLogSession> log;
    if (stepWritesDebugLog(planned.step)) {
        log.emplace(debugLog, debugLogPath_);
    }
    target().steps.push_back(runRegisteredStep(planned.step, run));
}


std::string toString(std::int64_t n) { return std::to_string(n); }

std::vector<std::uint8_t> makeGenerationPatch(std::span<const std::uint8_t> input, std::span<const std::uint8_t> output,
                                              const ImageIdentity& identity, std::int64_t seed,
                                              const std::string& flags, const GameOptions& options) {
    return makeOutputPatch(input, output, identity,
                           bpsPatchMetadata({std::to_string(seed), flags, options.musicChange, options.tunicColor},
                                            patches::hashSymbolLine(seed, flags)));
}

std::vector<std::uint8_t> makeOutputPatch(std::span<const std::uint8_t> input, std::span<const std::uint8_t> output,
                                          const ImageIdentity& identity, std::string_view metadata) {
    // The patch applies to the player's file as it is: a headerless dump is
    // its source, and the header the generation put in front comes out of
    // the patch.
    const std::size_t shift = identity.headerAdded ? kStandardHeader.size() : 0;
    // The identity's checksum is of the whole headerless dump, or of a
    // headered file's bytes after its header: the file's own follows from it.
    std::optional<std::uint32_t> sourceCrc;
    if (identity.headerAdded) {
        sourceCrc = identity.crc;
    } else if (input.size() > kStandardHeader.size()) {
        sourceCrc = crc32Combine(crc32(input.first(kStandardHeader.size())), identity.crc,
                                 input.size() - kStandardHeader.size());
    }
    return makeBpsPatch(input, output, metadata, shift, sourceCrc);
}

}  // namespace brimvale
