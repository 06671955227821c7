/*
 * Checks the two paths, applies the received patch to the image and reports on two streams: out
 * gets only the path of the file written, and err gets everything else. A verified patch shows its
 * message, seed, flags, hash symbols and then the check. An unverified one shows the check and
 * message first, then what its metadata claims, marked as unconfirmed. The exit code is 1 when
 * nothing was written or standard output failed.
 */
#include "cli/apply_patch_command.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "workflow/received_patch_file.h"

namespace brimvale {

namespace {

constexpr int kExitApplied = 0;
constexpr int kExitRefused = 1;

constexpr std::string_view kControlInPath =
    "The path holds a control character (such as a line break), which the list of files on standard output "
    "could not show: rename the file.";
constexpr std::string_view kStandardOutputFailed =
    "Standard output could not be written: the output is kept but was not listed.";

// Bytes below 0x20 and 0x7F count, so "a\nb.nes" is refused; bytes above 0x7F, such as UTF-8
// letters, pass.
bool hasControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto code = static_cast<unsigned char>(c);
        return code < 0x20 || code == 0x7F;
    });
}

std::string joinedSymbols(const std::vector<std::string>& symbols) {
    std::string line;
    for (const std::string& symbol : symbols) {
        // The separator goes only before the second and later symbols: {"A","B","C"} gives "A, B,
        // C", and an empty list gives "".
        line += (line.empty() ? "" : ", ") + symbol;
    }
    return line;
}

// What an unverified patch's metadata says, shown as untrusted text.
std::string claimedSettings(const BpsPatchSettings& settings) {
    std::string said;
    if (settings.seed) said += "seed " + std::to_string(*settings.seed);
    if (settings.flags) said += (said.empty() ? "flags " : ", flags ") + shownText(*settings.flags);
    // This is empty when the patch names neither seed nor flags; a seed of 5 alone gives "The
    // patch names seed 5, which this version does not confirm."
    return said.empty() ? said : "The patch names " + said + ", which this version does not confirm.";
}

}  // namespace

int runApplyPatch(const std::string& patchPath, const std::string& imagePath, std::ostream& out, std::ostream& err) {
    // Checked before any file is touched, since a line break would split the one-path-per-line
    // output.
    if (hasControlCharacter(imagePath) || hasControlCharacter(patchPath)) {
        err << kControlInPath << '\n';
        return kExitRefused;
    }
    const ReceivedPatchFile applied = applyReceivedPatchFile(imagePath, patchPath);
    const ReceivedPatch& received = applied.received;
    // An empty output path means nothing was written.
    if (applied.outputPath.empty()) {
        err << received.message << '\n';
        if (!applied.detail.empty()) {
            err << applied.detail << '\n';
        }
        return kExitRefused;
    }
    // Flushed at once, so the path reaches standard output before the report on err.
    out << applied.outputPath << '\n' << std::flush;
    if (received.verified()) {
        err << received.message << '\n';
        err << "Seed: " << *received.settings.seed << '\n';
        err << "Flags: " << *received.settings.flags << '\n';
        // As the written file shows them.
        err << "Hash: " << joinedSymbols(received.hashSymbols) << '\n';
        err << received.check << '\n';
    } else {
        // The reason first; what the metadata claims is not the game's.
        err << received.check << '\n' << received.message << '\n';
        if (const std::string claims = claimedSettings(received.settings); !claims.empty()) {
            err << claims << '\n';
        }
    }
    // Checked after the report, so a failed listing still returns 1 while the written file stays
    // on disk.
    if (!out) {
        err << kStandardOutputFailed << '\n';
        return kExitRefused;
    }
    return kExitApplied;
}

}  // namespace brimvale
