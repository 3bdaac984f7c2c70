#pragma once
// The process's signals while the game owns the terminal. Handlers only
// record what arrived and wake the input wait through a pipe; the event loop
// acts on it in the normal flow of the program.

#include <string_view>

namespace eir {

class SignalWatch {
 public:
  // `restore_sequence` is written to the terminal by the crash handler,
  // together with the terminal settings saved here, before the crash takes
  // its default course.
  explicit SignalWatch(std::string_view restore_sequence);
  ~SignalWatch();
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  // Readable when a signal has arrived.
  int wake_fd() const;
  // Empties the pipe, so that it is readable again only for the next signal.
  void DrainWakeups();
  // The number of the signal that ends the program (SIGTERM, SIGHUP,
  // SIGQUIT) once one has arrived, or 0.
  int EndingSignal() const;
  // True once per SIGINT.
  bool TakeInterrupt();
  // True once after one or more SIGWINCH.
  bool TakeResize();
};

}  // namespace eir
