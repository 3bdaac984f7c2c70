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
  if (!drawn.empty()) {
    window_.Show(renderer_.dots(), drawn);
  }
}

void WindowIo::WaitForInput(std::optional<Nanoseconds> deadline, std::vector<InputEvent>& events) {
  const std::size_t before = events.size();
  for (;;) {
    Draw();
    const Nanoseconds now = clock_.Now();
    if (loop_.Wait(SleepUntilEarlier(now, deadline, NextBlinkTurn(now, needs_)), events).redraw) {
      window_.Refresh(renderer_.dots());
    }
    if (events.size() > before || (deadline && clock_.Now() >= *deadline)) {
      return;
    }
  }
}

}  // namespace eir
