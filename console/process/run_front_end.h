#pragma once
// What every front end does to run the game: standard error kept quiet
// while it owns the display, the display taken, the speaker, the console,
// the game, the display given back, the sound let finish, and the lines
// that say what went wrong once standard error is the user's again.

#include <functional>
#include <memory>
#include <string_view>

#include "console/clock.h"
#include "console/console.h"
#include "console/io.h"
#include "console/speaker.h"

namespace eir {

struct FrontEnd {
  // Starts every line the program says on standard error.
  std::string_view program_name;
  // Takes the display (a terminal, a window) and gives the Io that shows
  // the console on it; giving the Io up gives the display back. Ends the
  // program (ProgramEnd::CannotStart) when the display cannot be had.
  // Standard error is still the user's here; it is quiet from then on
  // until the sound has ended.
  std::function<std::unique_ptr<Io>(Clock&)> open_display;
  // The speaker, made once the display is taken. Giving it up lets what
  // was asked for be heard, for a bounded time.
  std::function<std::unique_ptr<Speaker>(Clock&)> open_speaker;
  // A process of its own, whose memory, stack limit and standard error
  // the game checks and quiets; a page's script has none of these.
  bool native_process = true;
};

// Runs the program's main procedure on a console shown by `front_end`, on
// the system clock, and gives the exit status.
int RunFrontEnd(const FrontEnd& front_end, const std::function<void(Console&)>& main_procedure);

}  // namespace eir
