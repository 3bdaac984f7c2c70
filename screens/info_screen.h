#pragma once

#include "console/console.h"

namespace eir {

// The rules: a green panel that unrolls a line per tone, then a wait for a
// key, which stays queued for the title menu.
void InfoScreen(Console& console);

}  // namespace eir
