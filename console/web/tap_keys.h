#pragma once
// A tap on the picture, as the keys it stands for on the screen it was
// made on: on the title menu's items the moves of the marker to the item
// tapped, or Enter on the marked one; on the board the cursor keys that
// take the cursor to the cell tapped, or Enter on the cursor's own; where
// the game waits for any key (the rules, a result, the Break's last line),
// a press that ends the wait and leaves no key queued for the menu. The
// game learns nothing of taps. Pure.

#include <vector>

#include "console/input.h"
#include "console/web/screen_meaning.h"

namespace eir {

// A point of the picture, in its 720 x 400 dots.
struct DotPoint {
  int x = 0;
  int y = 0;
  bool operator==(const DotPoint&) const = default;
};

// Appends the keys of a tap at `point` on the screen that `meaning` reads.
void AppendKeysOfTap(const ScreenMeaning& meaning, DotPoint point, std::vector<InputEvent>& events);

}  // namespace eir
