#pragma once
// The terminal's side of every wait: sleeps in poll() until a key, a
// signal or the time, reads the bytes the terminal has sent into the key
// parser, and deals with job control.

#include <chrono>
#include <optional>
#include <vector>

#include "console/input.h"
#include "console/terminal/key_parser.h"
#include "console/terminal/session.h"

namespace eir {

class EventLoop {
 public:
  explicit EventLoop(TerminalSession& session);

  // What the terminal needs besides the keys.
  struct Wakeup {
    bool redraw = false;  // resized, or back from a stop: draw all of it again
  };

  // Sleeps until input arrives or `timeout` has passed (none: for as long
  // as it takes), and appends the key presses and breaks: everything the
  // terminal has sent, as far as the type-ahead queue can take it; the
  // rest is dropped, as the text-mode keyboard dropped it. Ends the
  // program (ProgramEnd::DisplayGone) for a terminal that has gone away.
  Wakeup Sleep(std::optional<std::chrono::milliseconds> timeout, std::vector<InputEvent>& events);

 private:
  void ReadKeys();
  void ActOnSignals(Wakeup& wakeup);
  // Hands the keys parsed so far to `events`, and acts on Ctrl+Z.
  void Deliver(std::vector<InputEvent>& events, Wakeup& wakeup);
  // How long the parser may still wait for the rest of a sequence.
  std::optional<std::chrono::milliseconds> EscapeWait() const;

  TerminalSession& session_;
  KeyParser parser_;
  std::vector<DecodedKey> parsed_;
  int breaks_ = 0;  // Ctrl+C by signal since the last delivery
  std::chrono::milliseconds escape_delay_;
  std::chrono::steady_clock::time_point last_byte_{};
};

}  // namespace eir
