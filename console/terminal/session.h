#pragma once
// The terminal as the game holds it: its description loaded, full screen,
// raw keys, no echo, the cursor hidden, and everything put back when the
// session ends, however it ends, or while another program has the
// terminal.

#include <termios.h>

#include <string>
#include <vector>

#include "console/terminal/colours.h"
#include "console/terminal/signals.h"
#include "console/terminal/terminfo.h"

namespace eir {

// A terminal's size in columns and rows.
struct TerminalSize {
  int columns = 0;
  int rows = 0;
};

class TerminalSession {
 public:
  // Enters full-screen mode on standard input and output, with `signals`
  // installed already. Ends the program (ProgramEnd::CannotStart), saying
  // why, when it cannot.
  explicit TerminalSession(SignalWatch& signals);
  // Restores the terminal as it was found.
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  SignalWatch& signals() { return signals_; }
  ColourMode colour_mode() const { return colour_mode_; }
  const TerminalStrings& strings() const { return strings_; }
  const std::vector<KeyString>& key_strings() const { return key_strings_; }
  // The terminal's size now.
  TerminalSize Size() const;

  enum class Stopping {
    kWholeJob,     // Ctrl+Z, as the terminal would have stopped the job
    kThisProgram,  // a SIGTSTP sent to the program
  };
  // Gives the terminal back and stops, as a shell expects; claims it again
  // once continued.
  void Suspend(Stopping stopping);
  // Claims the terminal again after a stop that the program did not see
  // (SIGSTOP): the shell has had it meanwhile, in its own modes.
  void Reclaim();

 private:
  // Puts the terminal into the game's modes and full screen.
  void Claim();
  // Gives it back as it was found.
  void Release();

  SignalWatch& signals_;
  TerminalStrings strings_;
  std::vector<KeyString> key_strings_;
  ColourMode colour_mode_ = ColourMode::kNone;
  struct termios raw_ {};
  std::string enter_;  // what puts the terminal into full screen
  std::string leave_;  // and back
};

}  // namespace eir
