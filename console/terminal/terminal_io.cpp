#include "console/terminal/terminal_io.h"

#include <curses.h>

#include "console/blink.h"

namespace eir {
namespace {

// What the terminal shows of the blinks: the characters only, since the
// terminal's cursor blinks by itself.
BlinkNeeds NeedsIn(const Screen& screen, const TerminalLayout& layout) {
  return {BlinkNeedsOf(screen, layout.fits ? layout.rows_shown : 0).text, false};
}

}  // namespace

TerminalIo::TerminalIo(Clock& clock)
    : session_(signals_),
      clock_(clock),
      loop_(signals_),
      painter_(session_.colour_mode(), session_.pairs()),
      layout_(LayoutFor(COLS, LINES)) {}

void TerminalIo::Repaint() {
  if (!have_wanted_) {
    return;
  }
  const bool blink_visible = BlinkPhasesAt(clock_.Now()).text_shown;
  // Only the blink turned when the terminal shows the wanted screen as it
  // is, in the same layout.
  const bool blink_turn_only = shown_.known && shown_.layout == layout_ &&
                               shown_.screen == wanted_ && shown_.blink_visible != blink_visible;
  Diff(shown_, wanted_, blink_visible, layout_, paint_);
  if (!blink_turn_only || !painter_.ApplyBlinkTurn(paint_)) {
    painter_.Apply(paint_);
  }
  shown_ = {true, layout_, wanted_, blink_visible};
}

void TerminalIo::Present(const Screen& screen) {
  wanted_ = screen;
  have_wanted_ = true;
  needs_ = NeedsIn(wanted_, layout_);
  Repaint();
}

void TerminalIo::RedrawWhole() {
  layout_ = LayoutFor(COLS, LINES);
  needs_ = have_wanted_ ? NeedsIn(wanted_, layout_) : BlinkNeeds{};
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
  if (needs_.text && BlinkPhasesAt(clock_.Now()).text_shown != shown_.blink_visible) {
    Repaint();
  }
}

void TerminalIo::WaitForInput(std::optional<Nanoseconds> deadline,
                              std::vector<InputEvent>& events) {
  const std::size_t before = events.size();
  for (;;) {
    UpdateBlink();
    const Nanoseconds now = clock_.Now();
    if (loop_.Wait(SleepUntilEarlier(now, deadline, NextBlinkTurn(now, needs_)), events).redraw) {
      RedrawWhole();
    }
    if (events.size() > before || (deadline && clock_.Now() >= *deadline)) {
      return;
    }
  }
}

}  // namespace eir
