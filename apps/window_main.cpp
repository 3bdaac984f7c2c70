// The game in a window of its own.
#include "console/window/run_in_window.h"
#include "play/program_cycle.h"

int main() {
  return eir::RunInWindow(eir::ProgramCycle);
}
