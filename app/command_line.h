#pragma once

#include <iosfwd>

namespace brimvale {

// The command-line front end: gathers the options, runs one generation and
// reports the result. Returns the exit code: 0 on success, 1 for a refused
// input or a failed generation, 2 for a usage error.
int runCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace brimvale
