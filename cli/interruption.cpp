#include "cli/interruption.h"

#include <csignal>

#if defined(__unix__) || defined(__APPLE__)
#include <signal.h>
#define BRIMVALE_POSIX_SIGNALS 1
#endif

namespace brimvale {

namespace {

static_assert(std::atomic<int>::is_always_lock_free, "the signal handler may only touch a lock-free atomic");

// The one place a signal handler writes; nothing else is done in the handler.
std::atomic<int> recordedSignal{0};

#ifdef BRIMVALE_POSIX_SIGNALS
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction savedActions[std::size(kStopSignals)];
struct sigaction savedPipeAction;

extern "C" void recordSignal(int signal) { recordedSignal.store(signal); }
#endif

}  // namespace

Interruption::Interruption() {
    recordedSignal.store(0);
#ifdef BRIMVALE_POSIX_SIGNALS
    struct sigaction action {};
    action.sa_handler = recordSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // a write in progress goes on to its end
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
        ::sigaction(kStopSignals[i], &action, &savedActions[i]);
        if (savedActions[i].sa_handler == SIG_IGN) {
            // Ignored when the program started (nohup, a background job):
            // it stays ignored, and the run goes on.
            ::sigaction(kStopSignals[i], &savedActions[i], nullptr);
        }
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, &savedPipeAction);
#endif
}

Interruption::~Interruption() {
#ifdef BRIMVALE_POSIX_SIGNALS
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
        ::sigaction(kStopSignals[i], &savedActions[i], nullptr);
    }
    ::sigaction(SIGPIPE, &savedPipeAction, nullptr);
#endif
}

const std::atomic<int>& Interruption::signal() const { return recordedSignal; }

void Interruption::endBySignal() const {
    const int signal = recordedSignal.load();
    if (signal == 0) {
        return;
    }
#ifdef BRIMVALE_POSIX_SIGNALS
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
#endif
    std::raise(signal);
}

}  // namespace brimvale
