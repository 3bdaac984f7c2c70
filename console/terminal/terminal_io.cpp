#include "console/terminal/terminal_io.h"

#include <curses.h>

#include <algorithm>

namespace eir {
namespace {

// Half a blink cycle of the text mode: it blinked a little under twice a
// second.
constexpr Nanoseconds kBlinkHalfPeriod = std::chrono::milliseconds(267);

}  // namespace

TerminalIo::TerminalIo(TerminalSession& session, Clock& clock)
    : clock_(clock),
      loop_(session.signals()),
      painter_(session.colour_mode(), session.pairs()),
      layout_(LayoutFor(COLS, LINES)) {}

void TerminalIo::Repaint() {
  if (!have_wanted_) {
    return;
  }
  painter_.Apply(Diff(shown_, wanted_, blink_visible_, layout_));
  shown_ = {true, layout_, wanted_, blink_visible_};
}

void TerminalIo::Present(const Screen& screen) {
  wanted_ = screen;
  have_wanted_ = true;
  Repaint();
}

void TerminalIo::RedrawWhole() {
  layout_ = LayoutFor(COLS, LINES);
  shown_.known = false;
  if (have_wanted_) {
    Repaint();
  } else {
    erase();
    clearok(curscr, TRUE);
    refresh();
  }
}

void TerminalIo::UpdateBlink() {
  const Nanoseconds now = clock_.Now();
  if (now < next_blink_) {
    return;
  }
  next_blink_ = now + kBlinkHalfPeriod;
  blink_visible_ = !blink_visible_;
  Repaint();
}

void TerminalIo::WaitForInput(std::optional<Nanoseconds> deadline,
                              std::vector<InputEvent>& events) {
  const std::size_t before = events.size();
  for (;;) {
    UpdateBlink();
    const Nanoseconds now = clock_.Now();
    Nanoseconds until = next_blink_ - now;
    if (deadline) {
      until = std::min(until, *deadline - now);
    }
    if (loop_.Wait(std::chrono::ceil<std::chrono::milliseconds>(until), events).redraw) {
      RedrawWhole();
    }
    if (events.size() > before || (deadline && clock_.Now() >= *deadline)) {
      return;
    }
  }
}

}  // namespace eir
