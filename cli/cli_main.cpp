/*
 * Entry point: passes the standard streams, whether stderr is a terminal and the interruption's
 * signal to runCommandLine. It then flushes stderr and calls endBySignal before returning the
 * code.
 */
#include <cstdio>
#include <iostream>

#if defined(_WIN32)
#include <io.h>
#define BRIMVALE_ERR_IS_TERMINAL (_isatty(_fileno(stderr)) != 0)
#elif defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#define BRIMVALE_ERR_IS_TERMINAL (isatty(STDERR_FILENO) != 0)
#else
// On other platforms stderr never counts as a terminal, so progress lines stay off.
#define BRIMVALE_ERR_IS_TERMINAL false
#endif

#include "cli/command_line.h"
#include "cli/interruption.h"

int main(int argc, char** argv) {
    const brimvale::Interruption interruption;
    const int code = brimvale::runCommandLine(argc, argv, std::cout, std::cerr, nullptr, BRIMVALE_ERR_IS_TERMINAL,
                                              &interruption.signal());
    // Flushed before endBySignal, since that call may end the process.
    std::cerr.flush();
    interruption.endBySignal();
    return code;
}
