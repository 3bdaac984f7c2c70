/*
 * Loops over redraw, sleep and check, so a deadline that has already passed still gets one redraw
 * and one look for input.
 */
#include "console/display/blinking_io.h"

namespace eir {

void BlinkingIo::WaitForInput(std::optional<Nanoseconds> deadline,
                              std::vector<InputEvent>& events) {
  // The list may already hold events; only growth ends the wait.
  const std::size_t before = events.size();
  for (;;) {
    const BlinkNeeds needs = Refresh();
    const Nanoseconds now = clock_.Now();
    Sleep(SleepUntilEarlier(now, deadline, NextBlinkTurn(now, needs)), events);
    if (events.size() > before || (deadline && clock_.Now() >= *deadline)) {
      return;
    }
  }
}

}  // namespace eir
