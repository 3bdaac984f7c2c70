#pragma once
// The terminal's side of every wait: sleeps in poll() until a key, a
// signal or the time, reads the keys, and deals with job control.

#include <chrono>
#include <vector>

#include "console/input.h"
#include "console/terminal/signals.h"

namespace eir {

class EventLoop {
 public:
  explicit EventLoop(SignalWatch& signals) : signals_(signals) {}

  // What the terminal needs besides the keys.
  struct Wakeup {
    bool redraw = false;  // resized, or back from a suspension: draw all of it again
  };

  // Sleeps until input arrives or `timeout` has passed, and appends the
  // key presses and breaks. Throws TerminalEnded for a signal that ends
  // the program and for a terminal that has gone away.
  Wakeup Wait(std::chrono::milliseconds timeout, std::vector<InputEvent>& events);

 private:
  void ReadKeys(std::vector<InputEvent>& events, Wakeup& wakeup);
  void TakeSignals(std::vector<InputEvent>& events, Wakeup& wakeup);
  // Gives the terminal back and stops the whole job, as a shell expects of
  // Ctrl+Z; returns once continued.
  static void Suspend();

  SignalWatch& signals_;
  int empty_reads_ = 0;
};

}  // namespace eir
