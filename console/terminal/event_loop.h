#pragma once
// The terminal's side of every wait: sleeps in poll() until a key, a
// signal or the time, reads the keys, and deals with job control.

#include <chrono>
#include <optional>
#include <vector>

#include "console/input.h"
#include "console/terminal/key_decoder.h"
#include "console/terminal/signals.h"

namespace eir {

class EventLoop {
 public:
  explicit EventLoop(SignalWatch& signals) : signals_(signals) {}

  // What the terminal needs besides the keys.
  struct Wakeup {
    bool redraw = false;  // resized, or back from a suspension: draw all of it again
  };

  // Sleeps until input arrives or `timeout` has passed (none: for as long
  // as it takes), and appends the key presses and breaks. Throws
  // FrontEndEnded for a signal that ends the program and for a terminal
  // that has gone away.
  Wakeup Wait(std::optional<std::chrono::milliseconds> timeout, std::vector<InputEvent>& events);

 private:
  void ReadKeys(std::vector<InputEvent>& events, Wakeup& wakeup);
  // Reads one burst of keys from the terminal library; false when it had
  // none.
  bool ReadBurst();
  void TakeSignals(std::vector<InputEvent>& events, Wakeup& wakeup);
  enum class Stopping {
    kWholeJob,     // Ctrl+Z, as the terminal would have stopped the job
    kThisProgram,  // a SIGTSTP sent to the program
  };
  // Gives the terminal back and stops, as a shell expects; returns once
  // continued.
  static void Suspend(Stopping stopping);

  SignalWatch& signals_;
  std::vector<TerminalKey> burst_;
  // The library still holds keys of the last burst: the file descriptor
  // alone does not show them.
  bool keys_pending_ = false;
  // Polls in a row that said "readable" where nothing could be read.
  int failed_reads_ = 0;
};

}  // namespace eir
