#pragma once

#include "console/console.h"

namespace eir {

// The banner bar of row 23, drawn in the colour that is current, with the
// maker banner over its middle: shared by the title and game screens.
void DrawBannerBar(Console& console);

}  // namespace eir
