#pragma once

// The pieces the door (workflow/door.h) is made of; front ends go through
// the door, not through these:
//
//   checkPath(path), checkFlags(flags)
//                                    the checks before anything else
//   readSeed(seedText)               the seed, or its refusal
//   readImage(generator, path)       an image file read and identified once
//   writeGame(generator, game, ...)  one game of that image written beside
//                                    it: image, patch, spoiler files, each
//                                    reported as soon as it is on disk (the
//                                    command line, batch or not, and the
//                                    window)
//
// The spoiler's files beside the output are the rows of kSpoilerFiles: a
// new file (its ending, its key among the page's results and how it is made
// from the record and the output image) is one more row there, and every
// front end writes, lists or returns it.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/generation_error.h"
#include "core/image_file.h"
#include "core/image_identity.h"
#include "generator/brimvale_generator.h"
#include "generator/generation_record.h"
#include "steps/patches/hash_symbols.h"

namespace brimvale::workflow {

// One file of the spoiler log beside the output: its name is the output's
// with ending in place of ".nes"; key names it among the page's results;
// render makes its text from the generation's record and output image.
struct SpoilerFile {
    std::string_view ending;
    std::string_view key;
    std::string (*render)(const GenerationRecord& record, std::span<const std::uint8_t> output);
};

std::string renderSpoilerText(const GenerationRecord& record, std::span<const std::uint8_t> output);
std::string renderSpoilerJson(const GenerationRecord& record, std::span<const std::uint8_t> output);
// The maps of every world drawn from the output image, with the record on
// them, the hash and settings and the text: one self-contained page.
std::string renderSpoilerHtml(const GenerationRecord& record, std::span<const std::uint8_t> output);

// Every file the spoiler log is written as, in the order they are written.
inline constexpr std::array kSpoilerFiles{
    SpoilerFile{".spoiler.txt", "spoiler", &renderSpoilerText},
    SpoilerFile{".spoiler.json", "spoilerJson", &renderSpoilerJson},
    SpoilerFile{".spoiler.html", "spoilerHtml", &renderSpoilerHtml},
};

// The paths of the spoiler files beside an output image, in kSpoilerFiles' order.
std::vector<std::string> spoilerPathsFor(const std::string& outputPath);
// The path of the spoiler file whose key is key beside an output image.
std::string spoilerPathFor(const std::string& outputPath, std::string_view key);

// Why a request is not generated: the message and reason the player is
// shown, the failure's kind, and whether the path and flags had passed their
// checks (the window keeps its settings from then on).
struct Refusal {
    std::string message;
    std::string reason;
    ErrorKind kind = ErrorKind::internal;
    bool pathAccepted = false;
    std::string cause;  // a failed generation's own reason, before reason dresses it
};

// The check of the path (a name ending in ".nes") and of the flags text that
// goes into the output's name.
std::optional<Refusal> checkPath(const std::string& path);
std::optional<Refusal> checkFlags(const std::string& flags);

// Why a file of size bytes is refused before a front end reads it as the
// image (the page asks before it reads the file); empty when it is not too
// large.
std::string largeFileReason(const std::string& fileName, double size);

// The seed of seedText, or its refusal (the path was accepted by then).
std::variant<std::int64_t, Refusal> readSeed(const std::string& seedText);

// A refusal of a failed generation: the generator's reason under the message.
Refusal generationFailure(ErrorKind kind, const std::string& reason);

// A spoiler file made in memory: its key among the page's results, its
// name beside the output, its text.
struct SpoilerText {
    std::string_view key;
    std::string path;
    std::string text;
};

// The image file read for generations by generator (with its diagnostic
// lines): prepared once (its identity taken) for any number of games, or the
// refusal of a file that cannot be read.
std::variant<PreparedImage, Refusal> readImage(BrimvaleGenerator& generator, const std::string& path);

// The spoiler files written beside outputPath (made from inputPath), each
// whole or not at all, in kSpoilerFiles' order. written(path) is called as
// each is on disk; once it returns false, nothing more is written. A file
// that cannot be written stops there: problem says why, notWritten lists it
// and the files after it.
struct SpoilerFiles {
    std::vector<std::string> written;
    std::vector<std::string> notWritten;
    std::optional<std::string> problem;
};
SpoilerFiles writeSpoilerFiles(const std::string& inputPath, const std::string& outputPath,
                               const GenerationRecord& record, std::span<const std::uint8_t> output,
                               const std::function<bool(const std::string&)>& written);

// One game of an image read and prepared once, written beside it.
struct FileGame {
    const std::string& inputPath;
    const PreparedImage& input;
    std::int64_t seed;
    const std::string& flags;
    const GameOptions& options;
    bool writeSpoiler = false;
    bool writePatch = false;  // a BPS patch from the file as read to the output, beside the output
};

// What writeGame left: the files on disk in the order written (the image
// first), the companions that are not, and, when something failed, why.
struct WrittenGame {
    std::string image;  // the output image's path; empty when it was not written
    std::vector<std::string> written;
    std::vector<std::string> notWritten;
    std::optional<Refusal> failure;
};

// Generates the game with generator (its patch switch, record, known images,
// diagnostics and debug log as the front end set them) into output (a buffer
// kept over a batch) and writes the image, the patch and the spoiler files.
// written(path) is called as soon as each file is on disk; when it returns
// false, no further file is written. A companion that cannot be written
// leaves the files written before it.
WrittenGame writeGame(BrimvaleGenerator& generator, const FileGame& game, std::vector<std::uint8_t>& output,
                      const std::function<bool(const std::string&)>& written);

}  // namespace brimvale::workflow
