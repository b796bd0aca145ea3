#include "app/QuitSignals.h"

#include "kiln/core/Log.h"

#include <csignal>
#include <cstring>

namespace brickworks {
namespace {

// The one thing a signal handler may touch: a lock-free flag.
volatile std::sig_atomic_t quitSignal = 0;

void OnQuitSignal(int signal) {
    quitSignal = signal;
}

}  // namespace

void CatchQuitSignals() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND: the next signal of the same kind ends the process at once.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

bool StopForQuitSignal() {
    int signal = quitSignal;
    if (signal == 0) return false;
    kiln::Log::Info("Got SIG{}: saving and stopping, as when the window is closed", sigabbrev_np(signal));
    return true;
}

}  // namespace brickworks
