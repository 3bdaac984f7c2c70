#pragma once

#include <functional>

#include "console/console.h"

namespace eir {

// Runs the program's main procedure on a console shown in a window of its
// own, with the speaker and the system clock, and gives the exit status:
// 0 also when the window is closed, 2 with one line on standard error when
// no window can be opened.
int RunInWindow(const std::function<void(Console&)>& main_procedure);

}  // namespace eir
