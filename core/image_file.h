#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/generation_error.h"

namespace brimvale {

// The only place where the generation touches the file system.

struct ImageFileRead {
    std::optional<std::vector<std::uint8_t>> bytes;
    std::string error;                       // why bytes is empty
    ErrorKind kind = ErrorKind::fileSystem;  // what kind of failure error is
};

// What readImageFile reads, as its messages name it.
inline constexpr std::string_view kGameImage = "a game image";
inline constexpr std::string_view kPatchFile = "a patch";

// Reads a whole image file (or another file of the program's: what names
// it); the file is never opened for writing.
ImageFileRead readImageFile(const std::string& path, std::string_view what = kGameImage);

// Every file a run writes (image, patch, spoiler files, debug log, settings)
// is written whole under a temporary name in its own folder, synced, renamed
// into place and the folder synced, so that a file that is there at all is
// complete and one reported written survives a crash. It is never written
// over anything that is not a regular file (a folder, a link, a device).

// The temporaries of this program start with this, so that the leftovers of
// a run that was killed can be told from the player's own files.
inline constexpr std::string_view kTemporaryPrefix = ".brimvale-partial-";

// The temporary name (a file name, without folder) for writing fileName in
// the given process: short whatever the length of fileName, so that any name
// the file system accepts can be written; attempt tells apart several
// temporaries of one process.
std::string temporaryNameFor(std::string_view fileName, long processId, int attempt);

// Whether a file name is exactly of the form temporaryNameFor gives.
bool isTemporaryName(std::string_view name);

// Removes the temporaries left in folder by runs of this program that ended
// while writing (killed, or the machine lost power): only names of the exact
// form temporaryNameFor gives, and only those no process holds (a writer
// holds its temporary locked while it exists, whatever its process id means
// in this process's namespace). Each run sweeps
// every folder it writes into once, before its first file there (OutputSet
// and TemporaryFile do it), rather than at each file, which would read the
// folder again for every game of a batch.
void removeStaleTemporaries(const std::filesystem::path& folder);

// Why path must not be replaced (it is a folder or not a regular file), or
// nothing when it may.
std::optional<std::string> findReplaceProblem(const std::string& path);

// Whether a write may put its file in place of an existing regular file.
enum class Replace { allowed, never };

// Writes bytes as described above. Returns the reason on failure; the file is then not there (an older
// file of that name is left as it was, unless the failure came after the
// rename). With Replace::never a file of that name that is there already,
// or comes while this one is written, is never replaced.
std::optional<std::string> writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                                               Replace replace = Replace::allowed);

// A temporary file of this program beside a file to be written, removed
// when it goes out of scope: for a writer that can only be given a path
// (the level shuffle's debug log).
class TemporaryFile {
public:
    // Sweeps the folder of path, then creates an empty temporary beside
    // path; problem() says why it could not.
    explicit TemporaryFile(const std::string& path);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::string& path() const { return path_; }
    const std::optional<std::string>& problem() const { return problem_; }

private:
    std::string path_;
    std::optional<std::string> problem_;
    std::FILE* held_ = nullptr;  // the temporary, open and locked while it exists
};

// Reads a small text file whole (a debug log); nothing when it cannot.
std::optional<std::string> readTextFile(const std::string& path);

// The files one run writes: it refuses to write over the input, over a file
// the run wrote already, or over anything that is not a regular file, and
// keeps the list of what it wrote, in order.
class OutputSet {
public:
    // Sweeps the input's folder, where the run's outputs go.
    explicit OutputSet(std::string inputPath);

    // Why the run must not write path, or nothing when it may.
    std::optional<std::string> findProblem(const std::string& path) const;
    // Writes path as writeFileAtomically writes it, when findProblem allows.
    std::optional<std::string> write(const std::string& path, std::span<const std::uint8_t> bytes,
                                     Replace replace = Replace::allowed);
    std::optional<std::string> write(const std::string& path, std::string_view text);
    // Notes a file written on the run's behalf by another writer.
    void add(const std::string& path) { files_.push_back(path); }

    const std::vector<std::string>& files() const { return files_; }

private:
    std::string inputPath_;
    std::vector<std::string> files_;
};

// Why outputPath must not be written for inputPath, or nothing when it may:
// the output must lie in the input's own folder and must never be the input
// file itself (checked on the file system, so links and ".." cannot hide
// either).
std::optional<std::string> findOutputPathProblem(const std::string& inputPath, const std::string& outputPath);

// The generation's output: refused as findOutputPathProblem says, otherwise
// written as writeFileAtomically writes. Returns the reason on failure.
std::optional<std::string> writeOutputImage(const std::string& inputPath, const std::string& outputPath,
                                            const std::vector<std::uint8_t>& bytes);

// A text file the generation makes beside its output (the spoiler log):
// refused and written as writeOutputImage does. Returns the reason on failure.
std::optional<std::string> writeTextBesideOutput(const std::string& inputPath, const std::string& path,
                                                 std::string_view text);

// Larger inputs are refused before they are read: no cartridge comes near it.
inline constexpr std::uintmax_t kLargestImageFile = 16u * 1024u * 1024u;
// The reason such a file is refused.
std::string tooLargeReason(const std::string& path, std::string_view what = kGameImage);

}  // namespace brimvale
