#pragma once

#include <functional>

#include "console/console.h"

namespace eir {

// Runs the program's main procedure on the console and gives its exit
// status (console/ending.h): after Ctrl+Break or a fault the program first
// says so on the screen and waits for a key, as the text-mode runtime did.
// An ending that the display's front end must say after the game (the
// display gone) goes on to its launcher.
int RunProgram(Console& console, const std::function<void()>& main_procedure);

}  // namespace eir
