#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace brimvale::test_support {

struct ProcessResult {
    int exitCode = -1;   // -1 when the program did not end normally
    std::string output;  // standard output and standard error together
};

// Runs a program (argv[0] is its path) to its end, with its output captured.
// With runAsNobody, the child first gives up root for the unprivileged user
// "nobody"; the result is nothing when that cannot be done (not root, or no
// such user).
std::optional<ProcessResult> runProcess(const std::vector<std::string>& argv, bool runAsNobody = false);

// The user id and group id of "nobody", when the system has one.
struct UserIds {
    unsigned uid;
    unsigned gid;
};
std::optional<UserIds> nobodyIds();

// The command-line program that the build made beside the tests.
std::filesystem::path cliProgram();

// The first folder on the way to path that users other than its owner
// cannot pass through (no execute permission for others), or nothing when
// every folder lets them through.
std::optional<std::filesystem::path> folderClosedToOthers(const std::filesystem::path& path);

}  // namespace brimvale::test_support
