#pragma once

#include "console/console.h"

namespace eir {

// The front screen and its menu. Returns only when the player chooses to
// play; shows the information screen itself and ends the program itself.
void TitleMenu(Console& console);

}  // namespace eir
