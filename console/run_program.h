#pragma once

#include <functional>
#include <string_view>

#include "console/console.h"

namespace eir {

// What the program shows when the Break or a fault stops it, and then the
// line that asks for a key; the web page reads them off the screen.
inline constexpr std::string_view kBreakMessage = "*Break*";
inline constexpr std::string_view kFaultMessageStart = "Runtime error: ";
inline constexpr std::string_view kAskForAKey = "Hit any key to return to system";

// Runs the program's main procedure on the console and gives its exit
// status (console/ending.h): after Ctrl+Break or a fault the program first
// says so on the screen and waits for a key, as the text-mode runtime did.
// An ending that the display's front end must say after the game (the
// display gone) goes on to its launcher.
int RunProgram(Console& console, const std::function<void()>& main_procedure);

}  // namespace eir
