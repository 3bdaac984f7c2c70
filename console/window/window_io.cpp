#include "console/window/window_io.h"

#include <algorithm>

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
    std::optional<Nanoseconds> until = deadline;
    if (const auto turn = NextBlinkTurn(now, needs_)) {
      until = until ? std::min(*until, *turn) : *turn;
    }
    std::optional<std::chrono::milliseconds> timeout;
    if (until) {
      timeout =
          std::chrono::ceil<std::chrono::milliseconds>(std::max(*until - now, Nanoseconds{0}));
    }
    if (loop_.Wait(timeout, events).redraw) {
      window_.Refresh(renderer_.dots());
    }
    if (events.size() > before || (deadline && clock_.Now() >= *deadline)) {
      return;
    }
  }
}

}  // namespace eir
