#pragma once

#include <functional>

#include "console/console.h"

namespace eir {

// Runs the program's main procedure on a console shown in this terminal,
// with the speaker and the system clock, and gives the exit status. Says
// why in one line on standard error, once the terminal is the user's
// again, when the terminal cannot be used or the game was silent.
int RunInTerminal(const std::function<void(Console&)>& main_procedure);

}  // namespace eir
