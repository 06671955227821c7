/*
 * Carries a request from checks to files on disk. checkPath, checkFlags and readSeed turn bad
 * input into a Refusal, and readImage prepares an image once. writeGame then generates one game
 * into a reused buffer and writes its image, optional BPS patch and the kSpoilerFiles rows beside
 * it. Each file on disk is reported through written(path), and a false answer stops any later
 * write. Both returned and thrown failures become a Refusal through generationFailure.
 */
#include "workflow/generate_workflow.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <stdexcept>

#include "core/image_file.h"
#include "core/output_names.h"
#include "maps/record_marks.h"
#include "spoiler/spoiler_log.h"
#include "workflow/input_checks.h"
#include "workflow/messages.h"

namespace brimvale::workflow {

std::string renderSpoilerText(const GenerationRecord& record, std::span<const std::uint8_t>) {
    return spoilerText(record);
}

std::string renderSpoilerJson(const GenerationRecord& record, std::span<const std::uint8_t>) {
    return spoilerJson(record);
}

std::string renderSpoilerHtml(const GenerationRecord& record, std::span<const std::uint8_t> output) {
    // The page's maps are drawn from a vector copy of the output bytes, wrapped as a RomImage.
    return maps::spoilerHtmlFor(record, RomImage(std::vector<std::uint8_t>(output.begin(), output.end())));
}

std::string spoilerPathFor(const std::string& outputPath, std::string_view key) {
    for (const SpoilerFile& file : kSpoilerFiles) {
        if (file.key == key) {
            return companionPathFor(outputPath, file.ending);
        }
    }
    // A key that no row has is a programming error, not a player's, so this throws instead of
    // returning a path.
    throw std::logic_error("no spoiler file has the key " + std::string(key));
}

std::vector<std::string> spoilerPathsFor(const std::string& outputPath) {
    std::vector<std::string> paths;
    for (const SpoilerFile& file : kSpoilerFiles) {
        paths.push_back(companionPathFor(outputPath, file.ending));
    }
    return paths;
}

std::optional<Refusal> checkPath(const std::string& path) {
    if (const PathProblem problem = checkInputPath(path); problem != PathProblem::none) {
        // The path failed, so pathAccepted stays false and the window does not keep these
        // settings.
        return Refusal{std::string(pathMessage(problem)), {}, ErrorKind::imageRefused, false, {}};
    }
    return std::nullopt;
}

std::optional<Refusal> checkFlags(const std::string& flags) {
    if (!isUsableFlagsText(flags)) {
        return Refusal{std::string(messages::kBadFlags), {}, ErrorKind::imageRefused, false, {}};
    }
    return std::nullopt;
}

std::string largeFileReason(const std::string& fileName, double size) {
    return size > static_cast<double>(kLargestImageFile) ? tooLargeReason(fileName) : std::string();
}

std::variant<std::int64_t, Refusal> readSeed(const std::string& seedText) {
    const ParsedSeed parsed = parseSeed(seedText);
    if (parsed.value) {
        return *parsed.value;
    }
    // The path and flags have passed by the time the seed is read, so pathAccepted is true; the
    // reason names the seed's own problem.
    return Refusal{std::string(messages::kBadSeed),
                   std::string(seedProblemReason(parsed.problem)),
                   ErrorKind::imageRefused,
                   true,
                   {}};
}

Refusal generationFailure(ErrorKind kind, const std::string& reason) {
    // The generator's raw reason is kept as cause, while failureDetail dresses it for the player
    // as reason.
    return Refusal{std::string(messages::kUnexpectedError), messages::failureDetail(kind, reason), kind, true, reason};
}

std::variant<PreparedImage, Refusal> readImage(BrimvaleGenerator& generator, const std::string& path) {
    if (auto input = generator.readInput(path)) {
        return std::move(*input);
    }
    return generationFailure(generator.lastErrorKind(), generator.lastError());
}

SpoilerFiles writeSpoilerFiles(const std::string& inputPath, const std::string& outputPath,
                               const GenerationRecord& record, std::span<const std::uint8_t> output,
                               const std::function<bool(const std::string&)>& written) {
    SpoilerFiles files;
    bool listed = true;
    for (const SpoilerFile& file : kSpoilerFiles) {
        const std::string path = companionPathFor(outputPath, file.ending);
        // This test comes after the path is built but before any write, so once written returns
        // false the loop stops without listing the later files in notWritten.
        if (!listed) {
            break;
        }
        // After the first failed write, each later file is listed without being tried; for
        // example, if the JSON file fails, the HTML file is listed too and the text file stays
        // written.
        if (files.problem) {
            files.notWritten.push_back(path);
        } else if (auto problem = writeTextBesideOutput(inputPath, path, file.render(record, output))) {
            files.notWritten.push_back(path);
            files.problem = std::move(problem);
        } else {
            files.written.push_back(path);
            listed = written(path);
        }
    }
    return files;
}

namespace {

void writeGameInto(WrittenGame& result, BrimvaleGenerator& generator, const FileGame& game,
                   std::vector<std::uint8_t>& output, const std::function<bool(const std::string&)>& written) {
    const auto failed = [&](ErrorKind kind, const std::string& reason) {
        result.failure = generationFailure(kind, reason);
    };
    // The patch is made from the image as read: a game made where the image
    // was read has nothing left to make it from.
    if (game.writePatch && &output == &game.input.bytes) {
        return failed(ErrorKind::internal, "A patch was asked for from an image generated where it was read.");
    }
    if (!generator.randomizeImageInto(game.input, output, game.seed, game.flags, game.options)) {
        return failed(generator.lastErrorKind(), generator.lastError());  // nothing of this game is on disk
    }
    const std::string image = outputPathFor(game.inputPath, game.seed, game.flags);
    if (auto problem = writeOutputImage(game.inputPath, image, output)) {
        return failed(ErrorKind::fileSystem, std::move(*problem));
    }
    // image is set only once the file is on disk, so an empty image tells the caller that no
    // output exists.
    result.image = image;
    result.written.push_back(image);
    if (!written(image)) {
        return;  // nothing more is written that could not be listed
    }
    if (game.writePatch) {
        const std::string patchPath = patchPathFor(image);
        const std::vector<std::uint8_t> patch =
            makeGenerationPatch(game.input.asRead(), output, game.input.identity, game.seed, game.flags, game.options);
        if (auto problem = writeOutputImage(game.inputPath, patchPath, patch)) {
            // The image is there, its patch is not: the spoiler is not written either.
            result.notWritten.push_back(patchPath);
            if (game.writeSpoiler) {
                // These spoiler files were never tried, but they are listed so that the caller
                // sees every missing companion.
                for (std::string& path : spoilerPathsFor(image)) result.notWritten.push_back(std::move(path));
            }
            return failed(ErrorKind::fileSystem, std::move(*problem));
        }
        result.written.push_back(patchPath);
        if (!written(patchPath)) {
            return;
        }
    }
    if (game.writeSpoiler) {
        SpoilerFiles files = writeSpoilerFiles(game.inputPath, result.image, generator.record(), output, written);
        result.written.insert(result.written.end(), files.written.begin(), files.written.end());
        // Assigning instead of appending loses nothing: every earlier failure has already
        // returned, so notWritten is still empty here.
        result.notWritten = std::move(files.notWritten);
        if (files.problem) {
            // The image and the earlier files stay in written; this refusal alone tells the caller
            // that the log is incomplete.
            result.failure = Refusal{
                std::string(messages::kSpoilerWriteError), std::move(*files.problem), ErrorKind::fileSystem, true, {}};
        }
    }
}

}  // namespace

WrittenGame writeGame(BrimvaleGenerator& generator, const FileGame& game, std::vector<std::uint8_t>& output,
                      const std::function<bool(const std::string&)>& written) {
    WrittenGame result;
    try {
        writeGameInto(result, generator, game, output, written);
    } catch (const GenerationError& error) {
        result.failure = generationFailure(error.kind(), error.what());
    } catch (const std::exception& error) {
        result.failure = generationFailure(ErrorKind::internal, error.what());
    }
    return result;
}

}  // namespace brimvale::workflow
