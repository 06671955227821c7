#include "core/image_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <filesystem>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#define BRIMVALE_HAVE_FSYNC 1
#endif

namespace brimvale {

namespace fs = std::filesystem;

namespace {

std::string describe(const std::error_code& ec) {
    return ec.message();
}

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f != nullptr) {
            std::fclose(f);
        }
    }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

std::string tooLargeReason(const std::string& path) {
    return path + " is far larger than a game image.";
}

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
        return result;
    }
    if (!fs::is_regular_file(status)) {
        result.error = path + " is not a regular file.";
        return result;
    }
    const auto size = fs::file_size(p, ec);
    if (ec) {
        result.error = "The size of " + path + " cannot be read: " + describe(ec) + ".";
        return result;
    }
    if (size > kLargestImageFile) {
        result.error = tooLargeReason(path);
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

std::optional<std::string> writeFileAtomically(const std::string& path,
                                                    const std::vector<std::uint8_t>& bytes) {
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
        return "The file " + path + " could not be written completely: " +
               std::strerror(ok ? errno : writeErrno) + ".";
    }
    fs::rename(temporary, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return "The file " + path + " cannot be put in place: " + describe(ec) + ".";
    }
    return std::nullopt;
}

}  // namespace brimvale
