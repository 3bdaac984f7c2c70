/*
 * Turns the time since the start into a frame number, and that into the two phases and the moment
 * of the next turn. Both public functions take a negative time as zero.
 */
#include "console/window/blink.h"

#include <algorithm>

namespace eir {
namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;

std::int64_t FrameAt(Nanoseconds elapsed) {
  return elapsed.count() * kFramesPerSecond / kNanosecondsPerSecond;
}

// The first nanosecond of a frame.
Nanoseconds StartOfFrame(std::int64_t frame) {
  const std::int64_t scaled = frame * kNanosecondsPerSecond;
  // Rounded up because FrameAt rounds down: frame 8 starts at 114,285,715 ns, and one nanosecond
  // earlier FrameAt still gives 7.
  return Nanoseconds{(scaled + kFramesPerSecond - 1) / kFramesPerSecond};
}

Nanoseconds NextTurn(Nanoseconds elapsed, int frames_per_phase) {
  // The result is later than `elapsed` even on a turn: at the start of frame 8, with 8 frames a
  // phase, it is frame 16.
  const std::int64_t phase = FrameAt(elapsed) / frames_per_phase;
  return StartOfFrame((phase + 1) * frames_per_phase);
}

}  // namespace

BlinkPhases BlinkPhasesAt(Nanoseconds elapsed) {
  const std::int64_t frame = FrameAt(std::max(elapsed, Nanoseconds{0}));
  return {(frame / kTextBlinkFrames) % 2 == 0, (frame / kCursorBlinkFrames) % 2 == 0};
}

std::optional<Nanoseconds> NextBlinkTurn(Nanoseconds elapsed, BlinkNeeds needs) {
  elapsed = std::max(elapsed, Nanoseconds{0});
  // The cursor's phase turns at every turn of the characters' phase too.
  if (needs.cursor) {
    return NextTurn(elapsed, kCursorBlinkFrames);
  }
  if (needs.text) {
    return NextTurn(elapsed, kTextBlinkFrames);
  }
  return std::nullopt;
}

}  // namespace eir
