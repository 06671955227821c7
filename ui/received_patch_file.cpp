/*
 * Applies a received patch to files on disk in a fixed order: check the image path, read the image
 * and the patch whole, apply, then write the output beside the image. A refusal at any step
 * returns the refused verdict, and only a successful write fills outputPath. Read and write
 * failures carry kUnexpectedError with a detail line, while applyReceivedPatch's own refusals keep
 * its message.
 */
#include "ui/received_patch_file.h"

#include <filesystem>
#include <system_error>

#include "core/image_file.h"
#include "ui/input_checks.h"
#include "ui/messages.h"

namespace brimvale {

namespace {

namespace fs = std::filesystem;

// The default ReceivedPatch verdict is already refused, so only the texts are set and outputPath
// stays empty.
ReceivedPatchFile refused(std::string message, std::string detail = {}) {
    ReceivedPatchFile file;
    file.received.message = std::move(message);
    file.detail = std::move(detail);
    return file;
}

// The lexical test catches the same path spelled differently, such as "a/./p.bps" and "a/p.bps".
// The error_code makes a failed existence or equivalence query count as different rather than
// throw.
bool sameFile(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    return a.lexically_normal() == b.lexically_normal() || (fs::exists(a, ec) && fs::equivalent(a, b, ec));
}

}  // namespace

ReceivedPatchFile applyReceivedPatchFile(const std::string& imagePath, const std::string& patchPath) {
    if (const PathProblem problem = checkInputPath(imagePath); problem != PathProblem::none) {
        return refused(std::string(pathMessage(problem)));
    }
    ImageFileRead image = readImageFile(imagePath);
    if (!image.bytes) {
        return refused(std::string(messages::kUnexpectedError), messages::failureDetail(image.kind, image.error));
    }
    ImageFileRead patch = readImageFile(patchPath);
    if (!patch.bytes) {
        return refused(std::string(messages::kUnexpectedError), messages::failureDetail(patch.kind, patch.error));
    }
    const fs::path imageFile(imagePath);
    ReceivedPatchFile file;
    // Only the bare file names are passed, so the output name carries no folder.
    file.received = applyReceivedPatch(*image.bytes, imageFile.filename().string(), *patch.bytes,
                                       fs::path(patchPath).filename().string());
    if (file.received.verdict == ReceivedPatch::Verdict::refused) {
        return file;
    }
    // Beside the image, as a generation's output is.
    const std::string output = imageFile.has_parent_path()
                                   ? (imageFile.parent_path() / file.received.outputName).string()
                                   : file.received.outputName;
    std::optional<std::string> problem;
    // The output name comes from the patch's metadata and could equal the patch's own path, so
    // writing it would destroy the patch.
    if (sameFile(output, patchPath)) {
        problem = "The output " + output + " would replace the patch.";
    } else {
        problem = OutputSet(imagePath).write(output, file.received.bytes);
    }
    if (problem) {
        return refused(std::string(messages::kUnexpectedError),
                       messages::failureDetail(ErrorKind::fileSystem, *problem));
    }
    file.outputPath = output;
    return file;
}

}  // namespace brimvale
