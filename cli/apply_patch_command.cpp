#include "cli/apply_patch_command.h"

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "workflow/door.h"

namespace brimvale {

namespace {

constexpr int kExitApplied = 0;
constexpr int kExitRefused = 1;

constexpr std::string_view kStandardOutputFailed =
    "Standard output could not be written: the output is kept but was not listed.";

}  // namespace

int runApplyPatch(const std::string& patchPath, const std::string& imagePath, std::ostream& out, std::ostream& err) {
    const workflow::ApplyPatchOutcome applied =
        workflow::applyPatch({workflow::ImagePath{imagePath}, workflow::PatchPath{patchPath}, true});
    if (applied.ok) {
        out << applied.outputPath << '\n' << std::flush;
    }
    for (const std::string& line : applied.lines) {
        err << line << '\n';
    }
    if (!applied.ok) {
        return kExitRefused;
    }
    if (!out) {
        err << kStandardOutputFailed << '\n';
        return kExitRefused;
    }
    return kExitApplied;
}

}  // namespace brimvale
