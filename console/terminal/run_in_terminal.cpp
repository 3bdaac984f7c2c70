/*
 * Describes the terminal as a front end, by its name, a factory that builds its input and output
 * on the given clock, and a speaker opener, and lets RunFrontEnd do the rest.
 */
#include "console/terminal/run_in_terminal.h"

#include <memory>

#include "console/process/run_front_end.h"
#include "console/sound/device_speaker.h"
#include "console/terminal/terminal_io.h"

namespace eir {

int RunInTerminal(const std::function<void(Console&)>& main_procedure) {
  const FrontEnd terminal{
      "eight-in-a-row",
      [](Clock& clock) { return std::make_unique<TerminalIo>(clock); },
      &OpenDeviceSpeaker,
  };
  return RunFrontEnd(terminal, main_procedure);
}

}  // namespace eir
