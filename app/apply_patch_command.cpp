/*
 * Applies a received patch file to an image and reports the result for the command line: only the
 * output's path goes to out, and every message goes to err. Paths holding control characters are
 * refused before any file is touched. An empty output path from applyReceivedPatchFile means the
 * patch was refused. After success, the received message is printed, then the seed, flags and hash
 * lines when the patch names hash symbols, then its check line. The exit code is 0 only if the
 * path was listed, otherwise 1.
 */
#include "app/apply_patch_command.h"

#include <algorithm>
#include <ostream>
#include <string_view>

#include "steps/patches/hash_symbols.h"
#include "ui/received_patch_file.h"

namespace brimvale {

namespace {

constexpr int kExitApplied = 0;
constexpr int kExitRefused = 1;

constexpr std::string_view kControlInPath =
    "The path holds a control character (such as a line break), which the list of files on standard output "
    "could not show: rename the file.";
constexpr std::string_view kStandardOutputFailed =
    "Standard output could not be written: the output is kept but was not listed.";

bool hasControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto code = static_cast<unsigned char>(c);
        // The cast to unsigned char makes bytes 0x80 and up pass, such as UTF-8 lead byte 0xC3,
        // which as a signed char would be negative and fall under 0x20.
        return code < 0x20 || code == 0x7F;
    });
}

}  // namespace

int runApplyPatch(const std::string& patchPath, const std::string& imagePath, std::ostream& out, std::ostream& err) {
    if (hasControlCharacter(imagePath) || hasControlCharacter(patchPath)) {
        err << kControlInPath << '\n';
        return kExitRefused;
    }
    const ReceivedPatchFile applied = applyReceivedPatchFile(imagePath, patchPath);
    const ReceivedPatch& received = applied.received;
    // Nothing was written; the message, and the detail when there is one, say why.
    if (applied.outputPath.empty()) {
        err << received.message << '\n';
        if (!applied.detail.empty()) {
            err << applied.detail << '\n';
        }
        return kExitRefused;
    }
    // Flushed straight away, so that a failed write shows in out's state before the check at the
    // end.
    out << applied.outputPath << '\n' << std::flush;
    err << received.message << '\n';
    if (!received.hashSymbols.empty()) {
        // Named only when the metadata gives both the seed and the flags.
        err << "Seed: " << *received.settings.seed << '\n';
        err << "Flags: " << *received.settings.flags << '\n';
        err << "Hash: " << patches::hashSymbolLine(*received.settings.seed, *received.settings.flags) << '\n';
    }
    err << received.check << '\n';
    // The output file is kept even when its path could not be listed; exit code 1 tells the caller
    // it went unseen.
    if (!out) {
        err << kStandardOutputFailed << '\n';
        return kExitRefused;
    }
    return kExitApplied;
}

}  // namespace brimvale
