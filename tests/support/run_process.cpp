/*
 * Runs a program in a forked child whose standard output and standard error both go to a file in a
 * temporary folder, then waits for the child and reads that file back. It can also drop from root
 * to "nobody" first, using ids looked up before the fork. The exit codes 125, 126 and 127 report
 * failures of the child's own setup. Two small helpers locate the command-line program and the
 * first folder on a path that others cannot pass through.
 */
#include "support/run_process.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "support/temp_folder.h"

namespace brimvale::test_support {

std::optional<UserIds> nobodyIds() {
    const passwd* user = ::getpwnam("nobody");
    if (user == nullptr) {
        return std::nullopt;
    }
    return UserIds{user->pw_uid, user->pw_gid};
}

std::optional<ProcessResult> runProcess(const std::vector<std::string>& argv, bool runAsNobody) {
    const auto nobody = nobodyIds();
    // The ids are looked up in the parent, so the child only has to switch to them.
    if (runAsNobody && (::geteuid() != 0 || !nobody)) {
        return std::nullopt;
    }
    TempFolder capture;
    const std::string outputFile = (capture.path() / "output.txt").string();
    std::vector<char*> args;
    for (const auto& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);

    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        return std::nullopt;
    }
    if (child == 0) {
        const int fd = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        // Both descriptors point at the same file, so the output interleaves in the order it was
        // written; 126 means the capture file could not be set up.
        if (fd < 0 || ::dup2(fd, 1) < 0 || ::dup2(fd, 2) < 0) {
            ::_exit(126);
        }
        if (runAsNobody) {
            // Supplementary groups and the group id are changed before the user id, because once
            // setuid drops root the process can no longer change them.
            if (::setgroups(0, nullptr) != 0 || ::setgid(nobody->gid) != 0 || ::setuid(nobody->uid) != 0) {
                ::_exit(125);
            }
        }
        ::execv(args[0], args.data());
        // This message reaches the captured output, since descriptor 2 already points at the file.
        const std::string reason = std::string("cannot start ") + args[0] + ": " + std::strerror(errno) + "\n";
        [[maybe_unused]] const auto written = ::write(2, reason.data(), reason.size());
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
    }
    ProcessResult result;
    // A child ended by a signal is given -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const auto bytes = readFile(outputFile);
    result.output.assign(bytes.begin(), bytes.end());
    // A program that itself exits with 125 is also reported as nothing here.
    if (runAsNobody && result.exitCode == 125) {
        return std::nullopt;
    }
    return result;
}

std::optional<std::filesystem::path> folderClosedToOthers(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path full = fs::weakly_canonical(fs::absolute(path), ec);
    // Starts at the parent folder and climbs toward the root; a folder whose status cannot be read
    // counts as closed.
    for (fs::path folder = full.parent_path();; folder = folder.parent_path()) {
        const auto status = fs::status(folder, ec);
        if (ec || (status.permissions() & fs::perms::others_exec) == fs::perms::none) {
            return folder;
        }
        if (folder == folder.root_path()) {
            return std::nullopt;
        }
    }
}

// Returns an empty path when the build does not define the macro.
std::filesystem::path cliProgram() {
#ifdef BRIMVALE_CLI_PATH
    return BRIMVALE_CLI_PATH;
#else
    return {};
#endif
}

}  // namespace brimvale::test_support
