#pragma once

#include <atomic>

namespace brimvale {

// Lets the command-line program stop cleanly when it is interrupted
// (SIGINT, SIGTERM, SIGHUP): while an Interruption lives, such a signal is
// only recorded, the run finishes the file it is writing and stops at the
// next file, and the program then ends by that signal as it would have, so
// that the shell sees the signal's usual exit status. A signal that was
// ignored when the program started (nohup) stays ignored. SIGPIPE is ignored:
// a closed standard output is a write error the run reports.
class Interruption {
public:
    Interruption();
    ~Interruption();
    Interruption(const Interruption&) = delete;
    Interruption& operator=(const Interruption&) = delete;

    // The signal recorded so far, 0 for none.
    const std::atomic<int>& signal() const;

    // Ends the process by the recorded signal, with that signal's default
    // action; returns when none was recorded.
    void endBySignal() const;
};

}  // namespace brimvale
