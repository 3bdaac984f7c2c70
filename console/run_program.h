#pragma once

#include <functional>

#include "console/console.h"

namespace eir {

inline constexpr int kExitBreak = 130;
inline constexpr int kExitFault = 1;

// Runs the program's main procedure on the console and gives its exit
// status: 0 from `EndProgram`; after Ctrl+Break or a fault the program
// first says so on the screen and waits for a key, as the text-mode
// runtime did.
int RunProgram(Console& console, const std::function<void()>& main_procedure);

}  // namespace eir
