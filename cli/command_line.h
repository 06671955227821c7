#pragma once

#include <atomic>
#include <iosfwd>

namespace brimvale {

class Diagnostics;

// The command-line front end: gathers the options, runs one generation and
// reports the result. Standard output (out) receives only the path of each
// file the run leaves on disk, one per line, as soon as it is there; every
// message goes to err. Returns the exit code: 0 on success, 1 for a refused
// input, a failed generation (of any kind), a file that could not be written
// or a standard output that could not be written, 2 for a usage error. The generator's diagnostic lines go to
// diagnostics when one is given, otherwise to err with --verbose and nowhere without. errIsTerminal says whether err is
// shown on a terminal, where a large
// --count batch shows its progress. When interruption (if given) holds a
// signal number, the run stops before its next game, keeps and lists the
// games made, writes the debug log and returns 128 plus that number.
int runCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                   Diagnostics* diagnostics = nullptr, bool errIsTerminal = false,
                   const std::atomic<int>* interruption = nullptr);

}  // namespace brimvale
