// The floor of what the command-line program promises for its output: the
// input read once, written whole under a temporary name in the output's
// folder, synced, renamed into place and the folder synced. Nothing else: no
// checks, no locks, no buffering layer, for bench/cli_cost.sh to measure the
// program against.
//
//   brimvale_durable_copy INPUT OUTPUT       (OUTPUT in the current folder)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

namespace {

int fail(const char* what) {
    std::perror(what);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: brimvale_durable_copy INPUT OUTPUT\n", stderr);
        return 2;
    }
    const int in = ::open(argv[1], O_RDONLY | O_CLOEXEC);
    struct stat status {};
    if (in < 0 || ::fstat(in, &status) != 0) {
        return fail(argv[1]);
    }
    std::vector<char> bytes(static_cast<std::size_t>(status.st_size));
    if (::read(in, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        return fail(argv[1]);
    }
    ::close(in);
    const char* temporary = ".durable-copy-partial";
    const int out = ::open(temporary, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0 || ::write(out, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::fsync(out) != 0 || ::close(out) != 0) {
        return fail(temporary);
    }
    if (::rename(temporary, argv[2]) != 0) {
        return fail(argv[2]);
    }
    const int folder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0 || ::fsync(folder) != 0) {
        return fail(".");
    }
    ::close(folder);
    return 0;
}
