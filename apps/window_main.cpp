// The game in a window of its own.
#include "console/process/standard_descriptors.h"
#include "console/window/run_in_window.h"
#include "play/program_cycle.h"

int main() {
  eir::KeepStandardDescriptorsTaken();
  return eir::RunInWindow(eir::ProgramCycle);
}
