#pragma once
// The terminal as the game holds it: full screen, raw keys, no echo, and
// everything put back when the session ends, however it ends.

#include <curses.h>

#include "console/terminal/colours.h"
#include "console/terminal/signals.h"

namespace eir {

class TerminalSession {
 public:
  // Enters full-screen mode on standard input and output, with `signals`
  // installed already. Throws FrontEndEnded, saying why, when it cannot.
  explicit TerminalSession(SignalWatch& signals);
  // Restores the terminal as it was found.
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  SignalWatch& signals() { return signals_; }
  // How the colours are shown, with the colour pairs to define for it.
  ColourMode colour_mode() const { return colour_mode_; }
  const std::vector<PairDefinition>& pairs() const { return pairs_; }

 private:
  // Everything after the description is loaded: full screen, raw keys and
  // the colours.
  void TakeTheTerminal(bool no_colour);

  SignalWatch& signals_;
  SCREEN* screen_ = nullptr;
  ColourMode colour_mode_ = ColourMode::kNone;
  std::vector<PairDefinition> pairs_;
  // Without an alternate screen, the picture would stay above the prompt.
  bool clear_at_end_ = false;
};

}  // namespace eir
