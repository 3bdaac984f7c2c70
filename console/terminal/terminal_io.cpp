#include "console/terminal/terminal_io.h"

#include <curses.h>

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
  // Only the blink turned when the terminal shows the wanted screen as it
  // is, in the same layout.
  const bool blink_turn_only = shown_.known && shown_.layout == layout_ &&
                               shown_.screen == wanted_ && shown_.blink_visible != blink_visible_;
  Diff(shown_, wanted_, blink_visible_, layout_, paint_);
  if (!blink_turn_only || !painter_.ApplyBlinkTurn(paint_)) {
    painter_.Apply(paint_);
  }
  shown_ = {true, layout_, wanted_, blink_visible_};
}

void TerminalIo::Present(const Screen& screen) {
  wanted_ = screen;
  have_wanted_ = true;
  blinking_ = ShowsBlinkingCell(wanted_, layout_);
  Repaint();
}

void TerminalIo::RedrawWhole() {
  layout_ = LayoutFor(COLS, LINES);
  blinking_ = have_wanted_ && ShowsBlinkingCell(wanted_, layout_);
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
  if (!blinking_) {
    next_blink_.reset();
    return;
  }
  const Nanoseconds now = clock_.Now();
  if (!next_blink_) {
    // Blinking starts afresh, with the cells shown.
    next_blink_ = now + kBlinkHalfPeriod;
    if (!blink_visible_) {
      blink_visible_ = true;
      Repaint();
    }
    return;
  }
  if (now < *next_blink_) {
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
    if (loop_.Wait(SleepUntilEarlier(clock_.Now(), deadline, next_blink_), events).redraw) {
      RedrawWhole();
    }
    if (events.size() > before || (deadline && clock_.Now() >= *deadline)) {
      return;
    }
  }
}

}  // namespace eir
