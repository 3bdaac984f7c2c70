#include "console/window/window_io.h"

namespace eir {

WindowIo::WindowIo(WindowSession& window, const Font& font, Clock& clock)
    : window_(window), clock_(clock), loop_(window), renderer_(font) {}

void WindowIo::Present(const Screen& screen) {
  wanted_ = screen;
  have_wanted_ = true;
  needs_ = BlinkNeedsOf(screen);
  Draw();
}

void WindowIo::Draw() {
  if (!have_wanted_) {
    return;
  }
  const std::vector<DotRect> drawn = renderer_.Draw(wanted_, BlinkPhasesAt(clock_.Now()));
  window_.Show(renderer_.dots(), drawn);
}

void WindowIo::WaitForInput(std::optional<Nanoseconds> deadline, std::vector<InputEvent>& events) {
  const std::size_t before = events.size();
  for (;;) {
    // One round for every picture: what changed (a blink's turn, or all
    // of it when the display lost it) is drawn and sent, then the wait.
    Draw();
    const Nanoseconds now = clock_.Now();
    loop_.Wait(SleepUntilEarlier(now, deadline, NextBlinkTurn(now, needs_)), events);
    if (events.size() > before || (deadline && clock_.Now() >= *deadline)) {
      return;
    }
  }
}

}  // namespace eir
