// The game in a terminal.
#include "console/terminal/run_in_terminal.h"
#include "play/program_cycle.h"

int main() {
  return eir::RunInTerminal(eir::ProgramCycle);
}
