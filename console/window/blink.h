#pragma once
// The text mode's two blinks, both counted in frames of its 70 Hz display
// from one start, so that every blinking cell turns at the same moment:
// blinking characters show for 16 frames and hide for 16 (about 229 ms
// each way), the cursor shows for 8 and hides for 8.

#include <optional>

#include "console/clock.h"

namespace eir {

inline constexpr int kFramesPerSecond = 70;
inline constexpr int kTextBlinkFrames = 16;
inline constexpr int kCursorBlinkFrames = 8;

struct BlinkPhases {
  bool text_shown = true;    // blinking characters are visible
  bool cursor_shown = true;  // the cursor is visible, where it is shown at all
  bool operator==(const BlinkPhases&) const = default;
};

// The phases `elapsed` after the start.
BlinkPhases BlinkPhasesAt(Nanoseconds elapsed);

// What a picture needs to follow the blinks: whether it has blinking
// characters, and whether it shows a cursor.
struct BlinkNeeds {
  bool text = false;
  bool cursor = false;
};

// The first moment after `elapsed` at which a phase that is needed turns;
// nothing when none is needed.
std::optional<Nanoseconds> NextBlinkTurn(Nanoseconds elapsed, BlinkNeeds needs);

}  // namespace eir
