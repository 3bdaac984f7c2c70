#pragma once
// The signals that end the program, which the terminal is restored for,
// and how the game holds them back while it writes a picture, so that the
// restore never lands inside a half-written sequence.

#include <signal.h>

namespace eir {

// Program faults: the terminal is restored at once, on the thread that
// faulted, then the default action (a core dump) follows.
inline constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

// Calls `act` with every signal whose default action ends the process,
// but SIGINT (the Ctrl+Break of the text screen) and SIGPIPE (ignored: a
// write to a terminal that has gone fails instead), the crashes last.
// Nothing is allocated: this runs first, when the program may have next to
// no memory.
template <typename Act>
void ForEachEndingSignal(Act act) {
  constexpr int kEnding[] = {SIGTERM, SIGHUP,  SIGQUIT, SIGUSR1,   SIGUSR2, SIGALRM, SIGVTALRM,
                             SIGPROF, SIGXCPU, SIGXFSZ, SIGSTKFLT, SIGPWR,  SIGIO};
  for (const int signal_number : kEnding) {
    act(signal_number);
  }
  for (int real_time = SIGRTMIN; real_time <= SIGRTMAX; ++real_time) {
    act(real_time);
  }
  for (const int signal_number : kCrashSignals) {
    act(signal_number);
  }
}

bool IsCrashSignal(int signal_number);

// While one lives, the ending signals that come from outside (all but the
// crashes, which cannot wait) wait in this thread; then they come.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld();
  ~EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

  // The thread's signal mask as it was: what lets them in.
  const sigset_t& before() const { return before_; }

 private:
  sigset_t before_{};
};

}  // namespace eir
