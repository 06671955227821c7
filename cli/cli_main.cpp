#include <cstdio>
#include <iostream>

#if defined(_WIN32)
#include <io.h>
#define BRIMVALE_ERR_IS_TERMINAL (_isatty(_fileno(stderr)) != 0)
#elif defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#define BRIMVALE_ERR_IS_TERMINAL (isatty(STDERR_FILENO) != 0)
#else
#define BRIMVALE_ERR_IS_TERMINAL false
#endif

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "cli/command_line.h"
#include "cli/interruption.h"

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // A run is short, and all its memory goes back to the system when it
    // ends. What does not fit the run's arena (cli/large_buffers.cpp: the
    // later image buffers of a batch or a survey) comes from the heap
    // instead of mappings of its own, and freed memory is not handed back
    // piece by piece: each mapping, unmapping and trim is a system call and
    // a change of the page tables.
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_TOP_PAD, 1 << 20);
#endif
    const brimvale::Interruption interruption;
    const int code = brimvale::runCommandLine(argc, argv, std::cout, std::cerr, nullptr, BRIMVALE_ERR_IS_TERMINAL,
                                              &interruption.signal());
    std::cerr.flush();
    interruption.endBySignal();
    return code;
}
