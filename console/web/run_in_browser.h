#pragma once

#include <functional>

#include "console/console.h"

namespace eir {

// Runs the program's main procedure on a console shown on the web page,
// with the page's speaker and the browser's clock, and gives the exit
// status; the page then says that the game has ended.
int RunInBrowser(const std::function<void(Console&)>& main_procedure);

}  // namespace eir
