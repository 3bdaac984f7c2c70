// The game in a terminal.
#include "console/process/standard_descriptors.h"
#include "console/terminal/run_in_terminal.h"
#include "play/program_cycle.h"

int main() {
  eir::KeepStandardDescriptorsTaken();
  return eir::RunInTerminal(eir::ProgramCycle);
}
