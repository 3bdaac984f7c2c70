#pragma once

#include "console/console.h"

namespace eir {

// Fills rows 1..24 with ╬ in blue on black, from wherever the cursor
// stands. Deliberately no positioning first: 1000 one-character writes
// wrap and scroll the window so that, starting in column 1 of any row of
// it, every cell of rows 1..24 ends up written; row 25 is never touched.
void FillBackground(Console& console);

}  // namespace eir
