// The game on a web page.
#include "console/web/run_in_browser.h"
#include "play/program_cycle.h"

int main() {
  return eir::RunInBrowser(eir::ProgramCycle);
}
