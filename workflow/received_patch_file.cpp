/*
 * Reads an image and a patch from disk, runs applyReceivedPatch on them and writes the result
 * beside the image without replacing any file. Verified and sealed games go under their exact
 * name: an existing file with identical bytes counts as success, and one holding anything else
 * refuses the patch. Other applied games take the first free name from notVerifiedName, trying up
 * to kNotVerifiedNames names. After a named game is written, its hash symbols are read back from
 * the file itself.
 */
#include "workflow/received_patch_file.h"

#include <filesystem>
#include <system_error>

#include "core/image_file.h"

namespace brimvale {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kNothingWritten = "Nothing was written.";
// Names tried for a game that is not verified before giving up.
constexpr int kNotVerifiedNames = 100;

// The verdict stays at its default of refused and outputPath stays empty.
ReceivedPatchFile refused(std::string reason, std::string detail = std::string(kNothingWritten)) {
    ReceivedPatchFile file;
    file.received.message = std::move(reason);
    file.detail = std::move(detail);
    return file;
}

bool sameFile(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    // The lexical comparison covers an output that does not exist yet. The equivalence check
    // catches the same file reached by another spelling, and any error counts as not the same.
    return a.lexically_normal() == b.lexically_normal() || (fs::exists(a, ec) && fs::equivalent(a, b, ec));
}

bool taken(const fs::path& path) {
    std::error_code ec;
    // symlink_status makes a dangling link count as taken, not as free.
    return fs::exists(fs::symlink_status(path, ec));
}

}  // namespace

ReceivedPatchFile applyReceivedPatchFile(const std::string& imagePath, const std::string& patchPath) {
    if (const PathProblem problem = checkPatchImagePath(imagePath); problem != PathProblem::none) {
        return refused(std::string(pathMessage(problem)));
    }
    ImageFileRead image = readImageFile(imagePath);
    if (!image.bytes) {
        return refused(image.error);
    }
    ImageFileRead patch = readImageFile(patchPath, kPatchFile);
    if (!patch.bytes) {
        return refused(patch.error);
    }
    const fs::path imageFile(imagePath);
    const std::string patchName = fs::path(patchPath).filename().string();
    ReceivedPatchFile file;
    // Only the base names are passed; the folder is used again here to place the output.
    file.received = applyReceivedPatch(*image.bytes, imageFile.filename().string(), *patch.bytes, patchName);
    ReceivedPatch& received = file.received;
    if (!received.applied()) {
        file.detail = kNothingWritten;
        return file;
    }
    // Beside the image, as a generation's output is.
    const auto beside = [&imageFile](const std::string& name) {
        return imageFile.has_parent_path() ? (imageFile.parent_path() / name).string() : name;
    };
    OutputSet outputs(imagePath);
    std::string output = beside(received.outputName);
    if (received.named()) {
        // Checked before writing, so a patch that sits where the output would go is never
        // overwritten.
        if (sameFile(output, patchPath)) {
            return refused("The output " + output + " would replace the patch.");
        }
        if (auto problem = outputs.write(output, received.bytes, Replace::never)) {
            // A failed write is looked into only when something now exists at the name and can be
            // read as an image; any other failure is reported as it is.
            const ImageFileRead there = taken(output) ? readImageFile(output) : ImageFileRead{};
            if (!there.bytes) {
                return refused(*problem);
            }
            if (*there.bytes != received.bytes) {
                return refused("The file " + output +
                               " is there already and holds another game: move it away and "
                               "apply the patch again.");
            }
            // outputPath is still set below to the existing file, which holds the same game.
            received.message = "The patch was applied: " + received.outputName + " holds this very game already.";
        }
    } else {
        std::optional<std::string> problem;
        for (int attempt = 1; attempt <= kNotVerifiedNames; ++attempt) {
            received.outputName = notVerifiedName(patchName, attempt);
            output = beside(received.outputName);
            // Skips names already taken and names of the patch or the image itself, keeping the
            // last such reason in case every name fails.
            if (taken(output) || sameFile(output, patchPath) || sameFile(output, imagePath)) {
                problem = "The file " + output + " is there already.";
                continue;
            }
            problem = outputs.write(output, received.bytes, Replace::never);
            // Stops on success, or on a failure that left nothing at the name; a failure that
            // leaves a file there moves on to the next name.
            if (!problem || !taken(output)) {
                break;
            }
        }
        if (problem) {
            return refused(*problem);
        }
        // Rewritten because outputName may now be a later attempt than the one notVerified put in
        // the message.
        received.message = "The patch was applied, not verified: " + received.outputName + ".";
    }
    file.outputPath = output;
    if (received.named()) {
        // The symbols the player compares are those of the file on disk.
        const ImageFileRead written = readImageFile(output);
        // If the written file cannot be read back, the symbols are left empty rather than taken
        // from memory.
        const auto shown = written.bytes ? hashSymbolsShownBy(*written.bytes) : std::nullopt;
        received.hashSymbols = shown ? *shown : std::vector<std::string>{};
    }
    return file;
}

}  // namespace brimvale
