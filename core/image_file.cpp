/*
 * Reads whole files with checks on their kind and size, and writes files so that a target is
 * either fully replaced or left alone. A write goes to a new temporary beside the target, created
 * exclusively and held, then is flushed, synced, renamed into place, and the folder synced.
 * Temporaries carry a name isTemporaryName recognises, so removeStaleTemporaries can sweep
 * leftovers; TemporaryFile and OutputSet sweep when constructed. OutputSet remembers its input and
 * every path written in one run and refuses either as a target; writeOutputImage keeps outputs in
 * the input's folder and off the input itself.
 */
#include "core/image_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "core/crc32.h"
#include "core/hex_text.h"
#include "platform/file_system.h"

namespace brimvale {

namespace fs = std::filesystem;

namespace {

std::string describe(const std::error_code& ec) { return ec.message(); }

// A bare name such as "a.nes" has no parent, so its folder is taken as "." rather than an empty
// path.
fs::path folderOf(const fs::path& p) { return p.has_parent_path() ? p.parent_path() : fs::path("."); }

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f != nullptr) {
            std::fclose(f);
        }
    }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

std::string tooLargeReason(const std::string& path, std::string_view what) {
    return path + " is far larger than " + std::string(what) + ".";
}

ImageFileRead readImageFile(const std::string& path, std::string_view what) {
    ImageFileRead result;
    std::error_code ec;
    const fs::path p(path);
    // fs::status follows links, so a link to a regular file is read; a path whose status cannot be
    // taken is reported as not existing.
    const auto status = fs::status(p, ec);
    if (ec || !fs::exists(status)) {
        result.error = "The file " + path + " does not exist.";
        return result;
    }
    if (fs::is_directory(status)) {
        result.error = path + " is a folder, not " + std::string(what) + ".";
        result.kind = ErrorKind::imageRefused;
        return result;
    }
    if (!fs::is_regular_file(status)) {
        result.error = path + " is not a regular file.";
        result.kind = ErrorKind::imageRefused;
        return result;
    }
    // The size is checked before the buffer is allocated, so a file above kLargestImageFile is
    // refused without reading any of it.
    const auto size = fs::file_size(p, ec);
    if (ec) {
        result.error = "The size of " + path + " cannot be read: " + describe(ec) + ".";
        return result;
    }
    if (size > kLargestImageFile) {
        result.error = tooLargeReason(path, what);
        result.kind = ErrorKind::imageRefused;
        return result;
    }
    FileHandle file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        result.error = "The file " + path + " cannot be opened: " + std::strerror(errno) + ".";
        return result;
    }
    // Read straight into the bytes, in one read where the system allows.
    std::setvbuf(file.get(), nullptr, _IONBF, 0);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // A zero-byte file skips fread and comes back as empty bytes, not as an error; the image check
    // then refuses it as empty.
    const std::size_t got = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), file.get());
    // A short read, for example from a file that shrank after its size was taken, is reported
    // rather than returning a partial image.
    if (got != bytes.size() || std::ferror(file.get()) != 0) {
        result.error = "The file " + path + " could not be read completely.";
        return result;
    }
    result.bytes = std::move(bytes);
    return result;
}

// The name checksum is lower-case hex without padding, so attempt 3 of process 412 gives the
// prefix, the checksum's digits, then "-412-3".
std::string temporaryNameFor(std::string_view fileName, long processId, int attempt) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(fileName.data());
    return std::string(kTemporaryPrefix) + hexText(crc32({data, fileName.size()}), HexStyle::plainLower) + "-" +
           std::to_string(processId) + "-" + std::to_string(attempt);
}

bool isTemporaryName(std::string_view name) {
    // <prefix><name checksum: 1 to 8 lower-case hex digits>-<process id>-<attempt: 0 to 99>
    if (!name.starts_with(kTemporaryPrefix)) {
        return false;
    }
    name.remove_prefix(kTemporaryPrefix.size());
    // Consumes greedily from 1 to most characters of the given set; failing on zero leaves name as
    // it was, and the && chain stops there.
    const auto part = [&name](std::string_view digits, std::size_t most) {
        std::size_t n = 0;
        while (n < name.size() && n < most && digits.find(name[n]) != std::string_view::npos) ++n;
        if (n == 0) {
            return false;
        }
        name.remove_prefix(n);
        return true;
    };
    constexpr std::string_view kDecimal = "0123456789";
    const auto dash = [&name] {
        if (name.empty() || name.front() != '-') {
            return false;
        }
        name.remove_prefix(1);
        return true;
    };
    // The attempt part takes at most two digits, matching createTemporary's 100 attempts: a name
    // ending in "-412-100" fails because "0" is left over after "10".
    return part("0123456789abcdef", 8) && dash() && part(kDecimal, 19) && dash() && part(kDecimal, 2) && name.empty();
}

void removeStaleTemporaries(const std::filesystem::path& folder) {
    for (const std::string& name : platform::folderNames(folder)) {
        // Only this program's names are opened at all: a folder of the
        // player's files costs one listing.
        if (isTemporaryName(name)) {
            platform::removeIfNotHeld(folder / name);
        }
    }
}

// symlink_status is used so a link at the path is refused instead of followed; an absent path or
// an unreadable status refuses nothing.
std::optional<std::string> findReplaceProblem(const std::string& path) {
    std::error_code ec;
    const auto status = fs::symlink_status(path, ec);
    if (ec || !fs::exists(status) || fs::is_regular_file(status)) {
        return std::nullopt;
    }
    const std::string refused = "The file " + path + " is not written: ";
    if (fs::is_directory(status)) {
        return refused + "a folder of that name is in the way.";
    }
    if (fs::is_symlink(status)) {
        return refused + "it is a link, not a regular file.";
    }
    return refused + "it is not a regular file.";
}

namespace {

// A new temporary of this program beside target, created and held (see
// platform::holdWhileOpen); empty, with the reason in problem, when none can be.
FileHandle createTemporary(const fs::path& target, fs::path& temporary, std::optional<std::string>& problem) {
    const fs::path folder = folderOf(target);
    const std::string name = target.filename().string();
    const long process = platform::currentProcessId();
    // Each attempt's handle, if unused, is closed by its FileHandle as the loop moves on.
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = folder / temporaryNameFor(name, process, attempt);
        // The "x" mode makes fopen fail with EEXIST when the name is already taken, which moves on
        // to the next attempt; any other failure ends the search with its reason.
        FileHandle file(std::fopen(temporary.c_str(), "wbx"));
        if (!file && errno != EEXIST) {
            problem = "The file " + target.string() + " cannot be created: " + std::strerror(errno) + ".";
            return {};
        }
        // Held before anything is written; a sweep that removed it before
        // the lock leaves the name free for the next attempt.
        if (file) {
            // Where the file system cannot lock, no sweep can take it either.
            platform::holdWhileOpen(file.get());
            // If the path no longer names the file just opened, the file is dropped and the next
            // attempt tried.
            if (platform::namesOpenFile(temporary, file.get())) {
                return file;
            }
        }
    }
    problem = "The file " + target.string() + " cannot be created: too many temporary files of this program beside it.";
    return {};
}

}  // namespace

std::optional<std::string> writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                                               Replace replace) {
    // Checked before any temporary is made, so a refused path leaves nothing behind.
    if (auto problem = findReplaceProblem(path)) {
        return problem;
    }
    const fs::path target(path);
    const fs::path folder = folderOf(target);
    fs::path temporary;
    std::optional<std::string> problem;
    FileHandle file = createTemporary(target, temporary, problem);
    if (!file) {
        return problem;
    }
    // Written straight from the bytes, in one write where the system allows.
    std::setvbuf(file.get(), nullptr, _IONBF, 0);
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    // errno is read at once, before later calls can overwrite it.
    std::string reason = ok ? std::string() : std::strerror(errno);
    if (ok && std::fflush(file.get()) != 0) {
        ok = false;
        reason = std::strerror(errno);
    }
    if (ok) {
        if (auto problem = platform::syncFile(file.get())) {
            ok = false;
            reason = *problem;
        }
    }
    // release hands the pointer to fclose so the deleter cannot close it twice; a close failure is
    // reported only when nothing failed earlier, keeping the first reason.
    if (std::fclose(file.release()) != 0 && ok) {
        ok = false;
        reason = std::strerror(errno);
    }
    std::error_code ec;
    if (!ok) {
        // A failed write removes its temporary so no partial file stays beside the target.
        fs::remove(temporary, ec);
        return "The file " + path + " could not be written completely: " + reason + ".";
    }
    if (replace == Replace::never) {
        bool exists = false;
        // exists tells a name already taken apart from any other rename failure; ec stays clear in
        // this branch, so the check after it concerns only fs::rename.
        if (auto reason = platform::renameNoReplace(temporary, target, exists)) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
            return exists ? "The file " + path + " is not written: a file of that name is there already."
                          : "The file " + path + " cannot be put in place: " + *reason + ".";
        }
    } else {
        // fs::rename replaces a file already at the target.
        fs::rename(temporary, target, ec);
    }
    if (ec) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return "The file " + path + " cannot be put in place: " + describe(ec) + ".";
    }
    // Until the folder is synced, a crash may lose the rename: a file that
    // cannot be made to last is taken back rather than reported written.
    if (auto problem = platform::syncFolder(folder)) {
        fs::remove(target, ec);
        return "The file " + path + " could not be made to last on the disk: " + *problem + ".";
    }
    return std::nullopt;
}

// Stale temporaries are swept first, then one is created; on failure path_ stays empty and
// problem_ holds the reason.
TemporaryFile::TemporaryFile(const std::string& path) {
    const fs::path target(path);
    removeStaleTemporaries(folderOf(target));
    fs::path temporary;
    FileHandle file = createTemporary(target, temporary, problem_);
    if (file) {
        path_ = temporary.string();
        // held_ keeps the file open for the object's whole life.
        held_ = file.release();  // open, and so held, until it is removed
    }
}

TemporaryFile::~TemporaryFile() {
    // The file is removed while its handle is still open, and only then closed; when creation
    // failed there is nothing to remove or close.
    if (!path_.empty()) {
        std::error_code ignored;
        fs::remove(path_, ignored);
    }
    if (held_ != nullptr) {
        std::fclose(held_);
    }
}

// Every read failure (missing, folder, too large, unreadable) becomes nullopt; the reason is
// dropped.
std::optional<std::string> readTextFile(const std::string& path) {
    ImageFileRead read = readImageFile(path);
    if (!read.bytes) {
        return std::nullopt;
    }
    return std::string(read.bytes->begin(), read.bytes->end());
}

OutputSet::OutputSet(std::string inputPath) : inputPath_(std::move(inputPath)) {
    // The sweep runs once, in the input's folder, when the set is made.
    removeStaleTemporaries(folderOf(fs::path(inputPath_)));
}

std::optional<std::string> OutputSet::findProblem(const std::string& path) const {
    const fs::path target(path);
    const std::string refused = "The file " + path + " is not written: ";
    std::error_code ec;
    const bool exists = fs::exists(target, ec);
    // Paths match when their lexical normal forms agree ("./a.nes" and "a.nes") or, when the
    // target exists, when they name the same file on disk; an error from equivalent counts as no
    // match.
    const auto same = [&](const std::string& other) {
        std::error_code ignored;
        return target.lexically_normal() == fs::path(other).lexically_normal() ||
               (exists && fs::equivalent(target, other, ignored));
    };
    if (same(inputPath_)) {
        return refused + "it is the input " + inputPath_ + " itself.";
    }
    // files_ holds only paths whose write succeeded, since write adds a path after
    // writeFileAtomically returns nothing.
    for (const std::string& file : files_) {
        if (same(file)) {
            return refused + "this run has written " + file + " there.";
        }
    }
    return findReplaceProblem(path);
}

std::optional<std::string> OutputSet::write(const std::string& path, std::span<const std::uint8_t> bytes,
                                            Replace replace) {
    if (auto problem = findProblem(path)) {
        return problem;
    }
    if (auto problem = writeFileAtomically(path, bytes, replace)) {
        return problem;
    }
    files_.push_back(path);
    return std::nullopt;
}

std::optional<std::string> OutputSet::write(const std::string& path, std::string_view text) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
    // The text's bytes are written as they are, with no terminator added.
    return write(path, std::span<const std::uint8_t>(data, text.size()));
}

std::optional<std::string> findOutputPathProblem(const std::string& inputPath, const std::string& outputPath) {
    const fs::path input(inputPath);
    const fs::path output(outputPath);
    const std::string refused = "The output " + outputPath + " is refused: ";
    const fs::path name = output.filename();
    // A path such as "out/" has an empty file name and is refused like "." and "..".
    if (name.empty() || name == "." || name == "..") {
        return refused + "it names no file.";
    }
    std::error_code ec;
    // The same folder by name needs no look at the disk (an output named
    // after its input always is); another name must be the same folder.
    const fs::path inputFolder = folderOf(input);
    const fs::path outputFolder = folderOf(output);
    // Lexically equal folders need no disk access; otherwise they must name the same folder on
    // disk, and an error from equivalent counts as different.
    const bool sameFolder = inputFolder.lexically_normal() == outputFolder.lexically_normal() ||
                            (fs::equivalent(inputFolder, outputFolder, ec) && !ec);
    if (!sameFolder) {
        return refused + "it does not lie in the folder of the input " + inputPath + ".";
    }
    // The output is put in place by a rename, which must never replace the
    // player's image. (An output that is not there yet is no file at all.)
    const bool isInput = input.lexically_normal() == output.lexically_normal() || fs::equivalent(input, output, ec);
    if (isInput) {
        return refused + "it is the input " + inputPath + " itself.";
    }
    return std::nullopt;
}

std::optional<std::string> writeOutputImage(const std::string& inputPath, const std::string& outputPath,
                                            const std::vector<std::uint8_t>& bytes) {
    if (auto problem = findOutputPathProblem(inputPath, outputPath)) {
        return problem;
    }
    return writeFileAtomically(outputPath, bytes);
}

std::optional<std::string> writeTextBesideOutput(const std::string& inputPath, const std::string& path,
                                                 std::string_view text) {
    // The text goes through the same path checks as an image, so it must also lie in the input's
    // folder and may not be the input.
    return writeOutputImage(inputPath, path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

}  // namespace brimvale
