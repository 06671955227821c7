#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/diagnostics.h"
#include "core/game_options.h"
#include "core/generation_error.h"
#include "core/image_identity.h"
#include "core/output_names.h"
#include "core/rom_image.h"
#include "generator/generation_record.h"
#include "generator/step_plan.h"
#include "steps/levels/bonus_worlds.h"
#include "steps/levels/level_shuffle.h"
#include "steps/overworld/pipe_network.h"
#include "steps/overworld/world_routes.h"
#include "steps/patches/hash_symbols.h"

namespace brimvale {

// Turns one input image into one randomized output image. One generator may
// run generation after generation (a batch does); nothing carries over
// between two.
class BrimvaleGenerator {
public:
    BrimvaleGenerator() = default;
    BrimvaleGenerator(const BrimvaleGenerator&) = delete;
    BrimvaleGenerator& operator=(const BrimvaleGenerator&) = delete;

    // Reads fileName, runs every step with the switches of options, writes
    // the output beside the input and returns its path; returns the empty
    // text on failure, with the reason in lastError() and its kind in
    // lastErrorKind(). No exception leaves it. The output image is the one
    // file a generator writes; the front ends' other files (a batch, the
    // patch, the spoiler) are written by the door.
    std::string generateGame(const std::string& fileName, std::int64_t seed, const std::string& flags,
                             const GameOptions& options);

    // The bytes of an input file as read, with the header completed, the
    // dump identified against this generator's known images and the input
    // check taken, for any number of generations.
    PreparedImage prepareInput(std::vector<std::uint8_t> file) const;
    // Reads fileName as generateGame reads it, with its diagnostic lines, and
    // prepares it; nothing, with the reason in lastError(), when it cannot be
    // read. No exception leaves it.
    std::optional<PreparedImage> readInput(const std::string& fileName);

    // The generation on an image in memory, prepared once (prepareInput),
    // into a buffer the caller keeps: output receives a copy of the image
    // and becomes the output image, reusing the memory it already holds, so
    // that a front end generating many times allocates no image buffer after
    // the first. output may be input.bytes itself: the game is then made
    // where the image is, with no copy, for a caller that needs the image as
    // read no more (one game, no patch). No file is read or written.
    // Returns false (output then empty, its memory kept) with the reason in
    // lastError().
    bool randomizeImageInto(const PreparedImage& input, std::vector<std::uint8_t>& output, std::int64_t seed,
                            const std::string& flags, const GameOptions& options);

    const std::string& lastError() const { return lastError_; }
    ErrorKind lastErrorKind() const { return lastErrorKind_; }

    // Where the two diagnostic lines of generateGame go; none (the default)
    // keeps them back. The generator does not own it.
    void setDiagnostics(Diagnostics* diagnostics) { diagnostics_ = diagnostics; }

    // Which dump the last generation's input was (with a header put in front
    // of a known headerless dump), and the dumps it recognises; tests add a
    // synthetic one.
    const ImageIdentity& inputIdentity() const { return inputIdentity_; }
    void setKnownImages(std::vector<KnownImage> known) { knownImages_ = std::move(known); }

    // The six hash symbols of the last generation as pictures, decoded from
    // its input image; nothing for an image the known table does not name.
    const std::optional<std::array<patches::SymbolPicture, 6>>& hashPictures() const { return hashPictures_; }

    // Which of Worlds 1 to 8 the last generation proved finishable: every
    // world its input lets Mario finish (steps/overworld/world_routes.h).
    // A generation that would close one of them is refused and writes
    // nothing.
    const std::array<bool, 8>& worldsChecked() const { return worldsChecked_; }
    // The way through each world of the last game written, read from its
    // output image: the fewest panels from the Start to the castle with no
    // item (a level lost where it turns World 3's bridges), the panels in
    // order and the spots walked. Empty routes after a failed generation.
    const std::array<overworld::WorldRoute, 8>& worldRoutes() const { return worldRoutes_; }

    // What the last generation decided (the spoiler log's source). Every
    // generation gathers it as its steps run; gathering never changes a draw
    // or a byte of the output. A failed generation leaves what it gathered
    // before it stopped.
    const GenerationRecord& record() const { return record_ != nullptr ? *record_ : ownRecord_; }

    // Where the next generations put their record instead of the
    // generator's own (none, the default, keeps it in the generator). The
    // generator does not own it.
    void setRecord(GenerationRecord* record) { record_ = record; }

    // Where the level shuffle writes its debug log; empty (the default) for
    // none. It is open only while a generation runs.
    void setDebugLogPath(std::filesystem::path path) { debugLogPath_ = std::move(path); }
    bool debugLogOpen() const { return debugLog.is_open(); }

    // Runs one step of the table on the image in romImage and keeps what it
    // decided in the record (tests use it to run a step on its own, as a
    // generation runs it; the steps themselves are free functions in steps/).
    void runStep(const PlannedStep& planned, const GameOptions& options);

    // The image being generated (valid during a generation, or after a test
    // placed one with setImage); empty between generations.
    RomImage& rom() { return romImage; }
    const RomImage& rom() const { return romImage; }
    void setImage(std::vector<std::uint8_t> bytes);

    // The level shuffle's view of the fields it keeps between its sets.
    levels::LevelShuffleState levelShuffleState() {
        return {bonusAreaLayouts, bonusAreaEnemies, bonusWorlds, debugLog};
    }

private:
    // The generation's own state, for one generation only: the image, its
    // size, the level shuffle's bonus lists and its debug log.
    RomImage romImage;
    std::int64_t romSize = 0;
    std::vector<BytePair> bonusAreaLayouts;
    std::vector<BytePair> bonusAreaEnemies;
    std::vector<std::int32_t> bonusWorlds;
    std::ofstream debugLog;

    void runSteps(std::int64_t seed, const GameOptions& options);
    void startRecord(std::int64_t seed, const std::string& flags, const GameOptions& options);
    // The generation on an image whose header is complete and whose identity
    // is in inputIdentity_.
    // The input check's verdict comes from input when it holds one.
    bool generatePrepared(std::vector<std::uint8_t>& image, std::int64_t seed, const std::string& flags,
                          const GameOptions& options, const PreparedImage* input = nullptr);
    void fail(ErrorKind kind, std::string reason);
    void failWithCurrentException() noexcept;
    void diagnose(DiagnosticStream stream, std::string_view text);

    std::string lastError_;
    ErrorKind lastErrorKind_ = ErrorKind::internal;
    Diagnostics* diagnostics_ = nullptr;
    GenerationRecord& target() { return record_ != nullptr ? *record_ : ownRecord_; }
    GenerationRecord ownRecord_;
    GenerationRecord* record_ = nullptr;
    std::filesystem::path debugLogPath_;
    std::vector<KnownImage> knownImages_{kKnownImages.begin(), kKnownImages.end()};
    ImageIdentity inputIdentity_;
    std::optional<std::array<patches::SymbolPicture, 6>> hashPictures_;
    std::array<bool, 8> worldsChecked_{};
    std::array<overworld::WorldRoute, 8> worldRoutes_{};

public:
    const std::filesystem::path& debugLogPath() const { return debugLogPath_; }
};


// The decimal text of a 64-bit signed integer.
std::string toString(std::int64_t n);

// A generation's patch from the player's file (input, as it was read) to its
// output, with the settings that made it in the metadata. identity is what
// the generation found the input to be (inputIdentity()): whether it put a
// header in front, and the checksum it already took.
std::vector<std::uint8_t> makeGenerationPatch(std::span<const std::uint8_t> input, std::span<const std::uint8_t> output,
                                              const ImageIdentity& identity, std::int64_t seed,
                                              const std::string& flags, const GameOptions& options);
// The same patch with the given metadata (a sealed race game's).
std::vector<std::uint8_t> makeOutputPatch(std::span<const std::uint8_t> input, std::span<const std::uint8_t> output,
                                          const ImageIdentity& identity, std::string_view metadata);

}  // namespace brimvale
