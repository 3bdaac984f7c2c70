#pragma once

#include "console/console.h"

namespace eir {

// The program's main procedure: the pair table is loaded once, then title
// menu and games alternate until the menu ends the program.
[[noreturn]] void ProgramCycle(Console& console);

}  // namespace eir
