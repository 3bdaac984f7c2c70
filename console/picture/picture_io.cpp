#include "console/picture/picture_io.h"

#include "console/picture/embedded_font.h"

namespace eir {

PictureIo::PictureIo(Clock& clock) : clock_(clock), font_(BuiltInFont()), renderer_(font_) {}

void PictureIo::Present(const Screen& screen) {
  wanted_ = screen;
  have_wanted_ = true;
  needs_ = BlinkNeedsOf(screen);
  Draw();
}

void PictureIo::Draw() {
  if (!have_wanted_) {
    return;
  }
  const std::vector<DotRect> drawn = renderer_.Draw(wanted_, BlinkPhasesAt(clock_.Now()));
  Show(renderer_.dots(), drawn);
}

void PictureIo::WaitForInput(std::optional<Nanoseconds> deadline, std::vector<InputEvent>& events) {
  const std::size_t before = events.size();
  for (;;) {
    // One round for every picture: what changed (a blink's turn, or all
    // of it when the display lost it) is drawn and shown, then the wait.
    Draw();
    const Nanoseconds now = clock_.Now();
    Await(SleepUntilEarlier(now, deadline, NextBlinkTurn(now, needs_)), events);
    if (events.size() > before || (deadline && clock_.Now() >= *deadline)) {
      return;
    }
  }
}

}  // namespace eir
