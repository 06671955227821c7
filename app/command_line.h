#pragma once

#include <iosfwd>

namespace brimvale {

class Diagnostics;

// The command-line front end: gathers the options, runs one generation and
// reports the result. Standard output (out) receives only the path of each
// file made, one per line; every message goes to err. Returns the exit code:
// 0 on success, 1 for a refused input or a failed generation (of any kind),
// 2 for a usage error. The generator's diagnostic lines go to diagnostics
// when one is given, otherwise to err with --verbose and nowhere without.
// errIsTerminal says whether err is shown on a terminal, where a large
// --count batch shows its progress.
int runCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                   Diagnostics* diagnostics = nullptr, bool errIsTerminal = false);

}  // namespace brimvale
