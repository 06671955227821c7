/*
 * Gives the file writer the system services it needs around temporary files: a process id for
 * naming, an exclusive flock held for as long as the file is open, a folder listing, a check that
 * a path still names an open file, removal of files nobody holds, a rename that does not replace,
 * and fsync of files and folders. A writer locks its new file and then checks that its name still
 * points at it. A sweep removes only regular files it can lock without waiting and whose name
 * still matches, so the two meet on the same lock and inode. Without POSIX, the same calls fall
 * back to std::filesystem or to fixed answers.
 */
#include "platform/file_system.h"

#include <cerrno>
#include <cstring>
#include <string_view>
#include <system_error>

#if (defined(__unix__) || defined(__APPLE__)) && !defined(__EMSCRIPTEN__)
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
// Set only where the POSIX headers above exist; Emscripten defines __unix__ too and is excluded,
// so the browser build takes the portable branch below.
#define BRIMVALE_POSIX_FILES 1
#endif

namespace brimvale::platform {

#ifdef BRIMVALE_POSIX_FILES

long currentProcessId() { return static_cast<long>(::getpid()); }

bool holdWhileOpen(std::FILE* file) {
    int result = 0;
    // flock with LOCK_EX waits until the lock is free; a signal during the wait gives EINTR, and
    // the call is retried rather than reported as a failure.
    do {
        result = ::flock(::fileno(file), LOCK_EX);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

std::vector<std::string> folderNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    // O_DIRECTORY makes open fail on anything but a folder; O_CLOEXEC keeps the descriptor from
    // reaching a child process.
    constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    int fd = -1;
#ifdef O_NOATIME
    // Only the owner of a folder may read it so; anyone else reads it plainly.
    fd = ::open(folder.c_str(), kFlags | O_NOATIME);
#endif
    // fd is still -1 when O_NOATIME was refused (a folder owned by someone else) or is not
    // defined, so a plain open follows.
    if (fd < 0) {
        fd = ::open(folder.c_str(), kFlags);
    }
    if (fd < 0) {
        return names;
    }
    // On success closedir below closes fd as well; on failure fd is still this function's and is
    // closed here.
    DIR* listing = ::fdopendir(fd);
    if (listing == nullptr) {
        ::close(fd);
        return names;
    }
    // readdir gives null at the end of the listing or on an error; either way the names read so
    // far are returned.
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name(entry->d_name);
        if (name != "." && name != "..") {
            names.emplace_back(name);
        }
    }
    ::closedir(listing);
    return names;
}

bool namesOpenFile(const std::filesystem::path& path, std::FILE* file) {
    struct stat open {};
    struct stat named {};
    // lstat does not follow a link, so a link put at path has another inode and gives false, as
    // does any stat that fails.
    return ::fstat(::fileno(file), &open) == 0 && ::lstat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

bool removeIfNotHeld(const std::filesystem::path& path) {
    // O_NOFOLLOW makes open fail on a link, and O_NONBLOCK keeps it from waiting on a FIFO;
    // reading is enough for flock.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // The order matters: regular file first, then a lock that fails at once if held, then the name
    // checked again so that a file re-created under the name after this open is not unlinked;
    // close releases the lock.
    struct stat open {};
    struct stat named {};
    // Locked, the file is this sweep's until it is gone: a writer that
    // created it just now sees it removed and takes another name.
    const bool removed = ::fstat(fd, &open) == 0 && S_ISREG(open.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                         ::lstat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
                         open.st_ino == named.st_ino && ::unlink(path.c_str()) == 0;
    ::close(fd);
    return removed;
}

std::optional<std::string> renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to,
                                           bool& exists) {
    // Cleared first, so every failure for another reason leaves it false.
    exists = false;
#if defined(__linux__) && defined(RENAME_NOREPLACE)
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return std::nullopt;
    }
    // These errors mean the kernel or file system lacks RENAME_NOREPLACE, so the link route is
    // tried; any other error, EEXIST included, is final.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        exists = errno == EEXIST;
        return std::strerror(errno);
    }
#endif
    // A file system without that rename: a second link, which is never made
    // over an existing name, then the temporary name removed.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return std::nullopt;
    }
    // These errors mean the file system refuses hard links; any other, EEXIST included, is final.
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP) {
        exists = errno == EEXIST;
        return std::strerror(errno);
    }
    // Nor links (FAT): a look first, then the plain rename.
    struct stat there {};
    // A failing lstat other than ENOENT also counts as something there, so a target that cannot be
    // looked at is not renamed over.
    if (::lstat(to.c_str(), &there) == 0 || errno != ENOENT) {
        exists = true;
        return std::string("a file of that name is there");
    }
    if (::rename(from.c_str(), to.c_str()) != 0) {
        return std::strerror(errno);
    }
    return std::nullopt;
}

// Only bytes already handed to the kernel are forced; data still in the stdio buffer needs an
// fflush before this call.
std::optional<std::string> syncFile(std::FILE* file) {
    if (::fsync(::fileno(file)) != 0) {
        return std::strerror(errno);
    }
    return std::nullopt;
}

std::optional<std::string> syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return std::strerror(errno);
    }
    std::optional<std::string> problem;
    // These errors mean the file system cannot sync a folder, which counts as no failure.
    if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP && errno != EROFS) {
        problem = std::strerror(errno);
    }
    ::close(fd);
    return problem;
}

#else

long currentProcessId() { return 0; }
// false here pairs with removeIfNotHeld returning false, so nothing is swept where nothing can be
// held.
bool holdWhileOpen(std::FILE*) { return false; }
std::vector<std::string> folderNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    // An error from the iterator ends the loop, leaving the names read so far.
    for (const std::filesystem::directory_iterator end; !ec && it != end; it.increment(ec)) {
        names.push_back(it->path().filename().string());
    }
    return names;
}
bool namesOpenFile(const std::filesystem::path&, std::FILE*) { return true; }
bool removeIfNotHeld(const std::filesystem::path&) { return false; }
std::optional<std::string> renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to,
                                           bool& exists) {
    std::error_code ec;
    // std::filesystem::rename may replace an existing file, hence the look before it.
    exists = std::filesystem::exists(to, ec);
    if (exists) {
        return std::string("a file of that name is there");
    }
    std::filesystem::rename(from, to, ec);
    return ec ? std::optional<std::string>(ec.message()) : std::nullopt;
}
std::optional<std::string> syncFile(std::FILE*) { return std::nullopt; }
std::optional<std::string> syncFolder(const std::filesystem::path&) { return std::nullopt; }

#endif

}  // namespace brimvale::platform
