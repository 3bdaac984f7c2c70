/*
 * Runs the game in the terminal and turns its end into an exit status. Messages are collected
 * while the console objects live and printed after the inner block has destroyed them.
 */
#include <cstdio>
#include <optional>
#include <string>

#include "console/console.h"
#include "console/run_program.h"
#include "console/sound/sdl_speaker.h"
#include "console/terminal/quiet_stderr.h"
#include "console/terminal/terminal_backend.h"
#include "play/program_cycle.h"

namespace {

void Say(const std::string& message) {
  std::fprintf(stderr, "eight-in-a-row: %s\n", message.c_str());
}

}  // namespace

int main() {
  if (const auto problem = eir::TerminalProblem()) {
    Say(*problem);
    return 2;
  }
  int status = 0;
  std::string message;
  std::optional<std::string> sound_problem;
  {
    // Declared first, so destroyed last, after the speaker and the backend.
    const eir::QuietStderr quiet;
    // Outside the try block, so that its problem can still be read once the backend is gone.
    eir::SdlSpeaker speaker;
    try {
      eir::TerminalBackend backend(speaker);
      eir::Console console(backend);
      status = eir::RunProgram(console, [&console] { eir::ProgramCycle(console); });
    } catch (const eir::TerminalEnded& end) {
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
