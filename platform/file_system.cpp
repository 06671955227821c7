#include "platform/file_system.h"

#include <cerrno>
#include <cstring>

#if (defined(__unix__) || defined(__APPLE__)) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#define BRIMVALE_POSIX_FILES 1
#endif

namespace brimvale::platform {

#ifdef BRIMVALE_POSIX_FILES

long currentProcessId() { return static_cast<long>(::getpid()); }

bool processIsGone(long processId) {
    if (processId <= 0 || static_cast<long>(static_cast<pid_t>(processId)) != processId) {
        return false;
    }
    return ::kill(static_cast<pid_t>(processId), 0) != 0 && errno == ESRCH;
}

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
    if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP && errno != EROFS) {
        problem = std::strerror(errno);
    }
    ::close(fd);
    return problem;
}

#else

long currentProcessId() { return 0; }
bool processIsGone(long) { return false; }
std::optional<std::string> syncFile(std::FILE*) { return std::nullopt; }
std::optional<std::string> syncFolder(const std::filesystem::path&) { return std::nullopt; }

#endif

}  // namespace brimvale::platform
