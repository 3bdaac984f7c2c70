/*
 * Turns clock time into frame numbers and frame numbers into blink phases, and works out when the
 * next needed phase change falls. Callers first ask BlinkNeedsOf what the visible rows need, then
 * hand the answer to NextBlinkTurn to learn how long they may sleep. Both blinks count from time
 * zero, and nothing is stored between calls.
 */
#include "console/display/blink.h"

#include <algorithm>
#include <cstdint>

#include "console/display/cursor_shape.h"

namespace eir {
namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;

std::int64_t FrameAt(Nanoseconds now) {
  return now.count() * kFramesPerSecond / kNanosecondsPerSecond;
}

// The first nanosecond of a frame.
Nanoseconds StartOfFrame(std::int64_t frame) {
  const std::int64_t scaled = frame * kNanosecondsPerSecond;
  // Rounds up, since rounding down would land in the frame before: frame 8 starts at 114285715 ns,
  // while 114285714 still gives frame 7.
  return Nanoseconds{(scaled + kFramesPerSecond - 1) / kFramesPerSecond};
}

Nanoseconds NextTurn(Nanoseconds now, int frames_per_phase) {
  const std::int64_t phase = FrameAt(now) / frames_per_phase;
  // At frame 20 with 16 frames per phase, phase 1 is running and the turn is at frame 32.
  return StartOfFrame((phase + 1) * frames_per_phase);
}

}  // namespace

BlinkPhases BlinkPhasesAt(Nanoseconds now) {
  // Times before zero count as zero, because the division would truncate them towards it.
  const std::int64_t frame = FrameAt(std::max(now, Nanoseconds{0}));
  return {(frame / kTextBlinkFrames) % 2 == 0, (frame / kCursorBlinkFrames) % 2 == 0};
}

bool RowBlinks(const Screen& screen, int row) {
  // The blink bits of the whole row at once: no branch per cell.
  const Cell* cells = &screen.at(row, 1);
  unsigned any = 0;
  for (int column = 0; column < kScreenColumns; ++column) {
    any |= cells[column].attribute.value;
  }
  return (any & 0x80U) != 0;
}

BlinkNeeds BlinkNeedsOf(const Screen& screen, int rows_shown) {
  BlinkNeeds needs;
  const int rows = std::clamp(rows_shown, 0, kScreenRows);
  needs.cursor = screen.cursor.row <= rows && CursorLinesOf(screen.cursor).has_value();
  for (int row = 1; row <= rows && !needs.text; ++row) {
    needs.text = RowBlinks(screen, row);
  }
  return needs;
}

std::optional<Nanoseconds> NextBlinkTurn(Nanoseconds now, BlinkNeeds needs) {
  now = std::max(now, Nanoseconds{0});
  // The cursor's phase turns at every turn of the characters' phase too.
  if (needs.cursor) {
    return NextTurn(now, kCursorBlinkFrames);
  }
  if (needs.text) {
    return NextTurn(now, kTextBlinkFrames);
  }
  return std::nullopt;
}

}  // namespace eir
