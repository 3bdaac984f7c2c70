#include <cstdio>
#include <string>

#include "console/backend.h"
#include "console/console.h"
#include "console/run_program.h"
#include "console/terminal/terminal_backend.h"
#include "play/program_cycle.h"

int main() {
  if (const auto problem = eir::TerminalProblem()) {
    std::fprintf(stderr, "eight-in-a-row: %s\n", problem->c_str());
    return 2;
  }
  int status = 0;
  std::string message;
  try {
    eir::SilentSpeaker speaker;
    eir::TerminalBackend backend(speaker);
    eir::Console console(backend);
    status = eir::RunProgram(console, [&console] { eir::ProgramCycle(console); });
  } catch (const eir::TerminalEnded& end) {
    status = end.exit_status;
    message = end.message;
  }
  // The terminal is restored by now.
  if (!message.empty()) {
    std::fprintf(stderr, "eight-in-a-row: %s\n", message.c_str());
  }
  return status;
}
