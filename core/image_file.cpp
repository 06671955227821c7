#include "core/image_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#define BRIMVALE_HAVE_FSYNC 1
#endif

namespace brimvale {

namespace fs = std::filesystem;

namespace {

std::string describe(const std::error_code& ec) { return ec.message(); }

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f != nullptr) {
            std::fclose(f);
        }
    }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

std::string tooLargeReason(const std::string& path) { return path + " is far larger than a game image."; }

ImageFileRead readImageFile(const std::string& path) {
    ImageFileRead result;
    std::error_code ec;
    const fs::path p(path);
    const auto status = fs::status(p, ec);
    if (ec || !fs::exists(status)) {
        result.error = "The file " + path + " does not exist.";
        return result;
    }
    if (fs::is_directory(status)) {
        result.error = path + " is a folder, not a game image.";
        result.kind = ErrorKind::imageRefused;
        return result;
    }
    if (!fs::is_regular_file(status)) {
        result.error = path + " is not a regular file.";
        result.kind = ErrorKind::imageRefused;
        return result;
    }
    const auto size = fs::file_size(p, ec);
    if (ec) {
        result.error = "The size of " + path + " cannot be read: " + describe(ec) + ".";
        return result;
    }
    if (size > kLargestImageFile) {
        result.error = tooLargeReason(path);
        result.kind = ErrorKind::imageRefused;
        return result;
    }
    FileHandle file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        result.error = "The file " + path + " cannot be opened: " + std::strerror(errno) + ".";
        return result;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    const std::size_t got = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), file.get());
    if (got != bytes.size() || std::ferror(file.get()) != 0) {
        result.error = "The file " + path + " could not be read completely.";
        return result;
    }
    result.bytes = std::move(bytes);
    return result;
}

std::optional<std::string> writeFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const fs::path target(path);
    std::string temporary;
    FileHandle file;
    for (int attempt = 0; attempt < 100 && !file; ++attempt) {
        temporary = path + ".partial" + std::to_string(attempt);
        file.reset(std::fopen(temporary.c_str(), "wbx"));
        if (!file && errno != EEXIST) {
            return "The file " + path + " cannot be created: " + std::strerror(errno) + ".";
        }
    }
    if (!file) {
        return "The file " + path + " cannot be created: too many leftover partial files.";
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    ok = ok && std::fflush(file.get()) == 0;
#ifdef BRIMVALE_HAVE_FSYNC
    ok = ok && ::fsync(::fileno(file.get())) == 0;
#endif
    const int writeErrno = errno;
    const bool closed = std::fclose(file.release()) == 0;
    std::error_code ec;
    if (!ok || !closed) {
        fs::remove(temporary, ec);
        return "The file " + path + " could not be written completely: " + std::strerror(ok ? errno : writeErrno) + ".";
    }
    fs::rename(temporary, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return "The file " + path + " cannot be put in place: " + describe(ec) + ".";
    }
    return std::nullopt;
}

std::optional<std::string> findOutputPathProblem(const std::string& inputPath, const std::string& outputPath) {
    const fs::path input(inputPath);
    const fs::path output(outputPath);
    const auto folderOf = [](const fs::path& p) { return p.has_parent_path() ? p.parent_path() : fs::path("."); };
    const std::string refused = "The output " + outputPath + " is refused: ";
    const fs::path name = output.filename();
    if (name.empty() || name == "." || name == "..") {
        return refused + "it names no file.";
    }
    std::error_code ec;
    const bool sameFolder = fs::equivalent(folderOf(input), folderOf(output), ec);
    if (ec || !sameFolder) {
        return refused + "it does not lie in the folder of the input " + inputPath + ".";
    }
    // The output is put in place by a rename, which must never replace the
    // player's image.
    const bool isInput = (fs::exists(output, ec) && fs::equivalent(input, output, ec)) ||
                         input.lexically_normal() == output.lexically_normal();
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
    return writeOutputImage(inputPath, path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

}  // namespace brimvale
