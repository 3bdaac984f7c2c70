#pragma once
// The text mode's two blinks, both counted in frames of its 70 Hz display
// from the start of the console's clock, so that every blinking cell turns
// at the same moment in every front end: blinking characters show for 16
// frames and hide for 16 (about 229 ms each way), the cursor shows for 8
// and hides for 8.

#include <optional>

#include "console/clock.h"
#include "console/screen.h"

namespace eir {

inline constexpr int kFramesPerSecond = 70;
inline constexpr int kTextBlinkFrames = 16;
inline constexpr int kCursorBlinkFrames = 8;

struct BlinkPhases {
  bool text_shown = true;    // blinking characters are visible
  bool cursor_shown = true;  // the cursor is visible, where it is shown at all
  bool operator==(const BlinkPhases&) const = default;
};

// The phases at `now` on the console's clock.
BlinkPhases BlinkPhasesAt(Nanoseconds now);

// What a picture needs to follow the blinks: whether it shows blinking
// characters, and whether it shows a cursor that blinks.
struct BlinkNeeds {
  bool text = false;
  bool cursor = false;
  bool operator==(const BlinkNeeds&) const = default;
};

// Whether any cell of `row` blinks.
bool RowBlinks(const Screen& screen, int row);

// Which blinks `screen` needs where rows 1 to `rows_shown` of it are on
// display (none of it: 0). A front end whose cursor blinks by itself
// leaves the cursor's need out.
BlinkNeeds BlinkNeedsOf(const Screen& screen, int rows_shown = kScreenRows);

// The first moment after `now` at which a phase that is needed turns;
// nothing when none is needed.
std::optional<Nanoseconds> NextBlinkTurn(Nanoseconds now, BlinkNeeds needs);

}  // namespace eir
