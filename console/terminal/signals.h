#pragma once
// The process's signals while the game runs in the terminal. A signal
// that ends the program (SIGTERM, SIGHUP and every other whose default
// action ends a process, the crashes included) restores the terminal in
// its handler, from bytes made beforehand, and then ends the process as
// that signal would have. The rest (the Break, a resize, a stop, a
// continue) are recorded and wake the input wait through a pipe, and the
// event loop acts on them in the normal flow of the program.

#include <string_view>

namespace eir {

class SignalWatch {
 public:
  // Saves the terminal's settings and installs the handlers. Ends the
  // program (ProgramEnd::CannotStart) when the signals cannot be watched.
  SignalWatch();
  // Puts the default actions back.
  ~SignalWatch();
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  // What puts the terminal back, written together with the saved
  // settings: empty while the terminal is not the game's.
  void SetRestoreSequence(std::string_view restore_sequence);
  // Puts the terminal back now, as a handler would: the saved settings,
  // then the restore sequence, waiting at most half a second for a
  // terminal that has stopped reading. Then nothing more is to restore.
  void RestoreTerminal();

  // Readable when a signal has arrived.
  int wake_fd() const;
  // Empties the pipe, so that it is readable again only for the next signal.
  void DrainWakeups();
  // True once per SIGINT.
  bool TakeInterrupt();
  // True once after one or more SIGWINCH.
  bool TakeResize();
  // True once after one or more SIGTSTP: a stop asked for from outside.
  bool TakeStop();
  // True once after one or more SIGCONT: the program was stopped, maybe
  // without seeing it (SIGSTOP), and someone else may have had the terminal.
  bool TakeContinue();
};

}  // namespace eir
