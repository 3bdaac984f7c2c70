#include "console/terminal/run_in_terminal.h"

#include <cstdio>
#include <optional>
#include <string>

#include "console/run_program.h"
#include "console/sound/device_speaker.h"
#include "console/terminal/quiet_stderr.h"
#include "console/terminal/session.h"
#include "console/terminal/terminal_ended.h"
#include "console/terminal/terminal_io.h"

namespace eir {
namespace {

void Say(const std::string& message) {
  std::fprintf(stderr, "eight-in-a-row: %s\n", message.c_str());
}

}  // namespace

int RunInTerminal(const std::function<void(Console&)>& main_procedure) {
  if (const auto problem = TerminalProblem()) {
    Say(*problem);
    return 2;
  }
  int status = 0;
  std::string message;
  std::optional<std::string> sound_problem;
  {
    const QuietStderr quiet;
    SystemClock clock;
    DeviceSpeaker speaker(clock);
    try {
      TerminalSession session;
      TerminalIo io(session, clock);
      Console console(io, speaker, clock);
      status = RunProgram(console, [&] { main_procedure(console); });
    } catch (const TerminalEnded& end) {
      status = end.exit_status;
      message = end.message;
    }
    sound_problem = speaker.Problem();
  }
  // The terminal and standard error are the user's again.
  if (!message.empty()) {
    Say(message);
  }
  if (sound_problem) {
    Say(*sound_problem);
  }
  return status;
}

}  // namespace eir
