/*
 * Blocks the non-crash ending signals in the constructing thread, which must also be the one that
 * destroys the holder.
 */
#include "console/terminal/ending_signals.h"

#include <pthread.h>

namespace eir {

bool IsCrashSignal(int signal_number) {
  for (const int crash : kCrashSignals) {
    if (crash == signal_number) {
      return true;
    }
  }
  return false;
}

EndingSignalsHeld::EndingSignalsHeld() {
  sigset_t held;
  sigemptyset(&held);
  ForEachEndingSignal([&held](int signal_number) {
    if (!IsCrashSignal(signal_number)) {
      sigaddset(&held, signal_number);
    }
  });
  pthread_sigmask(SIG_BLOCK, &held, &before_);
}

EndingSignalsHeld::~EndingSignalsHeld() {
  // Sets the saved mask whole, so signals blocked before construction stay blocked.
  pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}

}  // namespace eir
