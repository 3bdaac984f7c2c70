#pragma once
// The process's signals while the game runs in the terminal. A signal
// that ends the program (SIGTERM, SIGHUP and every other whose default
// action ends a process, the crashes included) restores the terminal in
// its handler, from bytes made beforehand, and then ends the process as
// that signal would have; its handler runs on a stack of its own, so that
// a stack overflow too gives the terminal back, and those that come from
// outside wait while a picture is written (terminal_write.h). The rest
// (the Break, a resize, a stop, a continue) are recorded and wake the
// input wait through a pipe, and the event loop acts on them in the normal
// flow of the program.

#include <signal.h>

#include <array>
#include <cstddef>
#include <string_view>

namespace eir {

class SignalWatch {
 public:
  // Saves the terminal's settings and installs the handlers, on the
  // thread that writes the pictures. Ends the program
  // (ProgramEnd::CannotStart) when the signals cannot be watched.
  SignalWatch();
  // Puts back the actions it found, SIGPIPE's included.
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
  // Each is true once for what it says, and forgets it then: once per
  // SIGINT; once after one or more SIGWINCH; once after one or more
  // SIGTSTP (a stop asked for from outside); once after one or more
  // SIGCONT (the program was stopped, maybe without seeing it, by SIGSTOP,
  // and someone else may have had the terminal).
  bool ConsumeInterrupt();
  bool ConsumeResize();
  bool ConsumeStop();
  bool ConsumeContinue();

 private:
  // The stack the handlers run on, for this thread, while it lives.
  class AlternateStack {
   public:
    AlternateStack();
    ~AlternateStack();
    AlternateStack(const AlternateStack&) = delete;
    AlternateStack& operator=(const AlternateStack&) = delete;

   private:
    void* memory_ = nullptr;  // none where it could not be had
    std::size_t length_ = 0;
    stack_t found_{};
  };

  struct sigaction& Found(int signal_number) {
    return found_[static_cast<std::size_t>(signal_number)];
  }

  AlternateStack stack_;
  std::array<struct sigaction, NSIG> found_{};  // the actions found, by signal
};

}  // namespace eir
