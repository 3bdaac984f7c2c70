#pragma once
// The terminal as the game holds it: full screen, raw keys, no echo, and
// everything put back when the session ends, however it ends.

#include <optional>
#include <string>

#include "console/terminal/signals.h"

namespace eir {

// Why the terminal cannot be used, or nothing when it can. Checked before
// anything is drawn. May switch the program's locale to a UTF-8 one.
std::optional<std::string> TerminalProblem();

class TerminalSession {
 public:
  // Enters full-screen mode; throws TerminalEnded when it cannot.
  TerminalSession();
  // Restores the terminal as it was found.
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // The signals, watched while the session lasts; a crash restores the
  // terminal before it takes its course.
  SignalWatch& signals() { return signals_; }

 private:
  SignalWatch signals_;
};

}  // namespace eir
