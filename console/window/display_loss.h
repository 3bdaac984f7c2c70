#pragma once
// When the X display goes away (its server ends, or the window is killed),
// or another program destroys the game's window, Xlib calls its handler
// from inside whatever call noticed it and ends the program if the handler
// returns; nothing can unwind from there, through the libraries. So the
// handler says so in one line, on standard error as it was before the game
// made it quiet, and ends the program at once with the status of a display
// that went away.

#include <string_view>

namespace eir {

class DisplayLossReport {
 public:
  // Made while standard error is still the user's, before any display is
  // opened.
  explicit DisplayLossReport(std::string_view program_name);
  // Puts Xlib's own handlers back.
  ~DisplayLossReport();
  DisplayLossReport(const DisplayLossReport&) = delete;
  DisplayLossReport& operator=(const DisplayLossReport&) = delete;
};

}  // namespace eir
