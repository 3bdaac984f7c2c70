#pragma once
// The process's signals while the game runs in the terminal. Handlers
// record what arrived and wake the input wait through a pipe; the event
// loop acts on it in the normal flow of the program. Only where that flow
// cannot be waited for (a crash, or an ending signal that the program has
// not acted on within half a second, as when a write to a stalled
// terminal blocks) does a handler restore the terminal itself, with what
// it can do without blocking, and end the process.

#include <string_view>

namespace eir {

class SignalWatch {
 public:
  // Saves the terminal's settings and installs the handlers. Throws
  // FrontEndEnded when the signals cannot be watched.
  SignalWatch();
  // Puts the default actions back.
  ~SignalWatch();
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  // What a handler writes to the terminal before it ends the process,
  // together with the saved settings: empty while nothing needs restoring.
  void SetRestoreSequence(std::string_view restore_sequence);

  // Readable when a signal has arrived.
  int wake_fd() const;
  // Empties the pipe, so that it is readable again only for the next signal.
  void DrainWakeups();
  // The number of the first signal that ends the program once one has
  // arrived (SIGTERM, SIGHUP and every other whose default action ends a
  // process, but SIGINT and the crashes), or 0.
  int EndingSignal() const;
  // True once per SIGINT.
  bool TakeInterrupt();
  // True once after one or more SIGWINCH.
  bool TakeResize();
  // True once after one or more SIGTSTP: a stop asked for from outside.
  bool TakeStop();
};

// Ends the process as `signal_number` does by default, as seen by whoever
// waits for it (a shell shows 128 + n). Returns only if that signal does
// not end a process.
void EndBySignal(int signal_number);

}  // namespace eir
