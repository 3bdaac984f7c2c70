/*
 * Keeps the screen last presented and a record of the picture last sent, and sends the terminal
 * the difference between them. Present stores a screen and repaints, while Refresh repaints only
 * when a blink that matters has changed phase. Sleep waits for input and, when the loop asks for a
 * redraw, measures the terminal again and draws the whole picture. The layout found there also
 * decides whether keys reach the caller or are held.
 */
#include "console/terminal/terminal_io.h"

namespace eir {
namespace {

BlinkNeeds NeedsIn(const Screen& screen, const TerminalLayout& layout) {
  return BlinkNeedsOf(screen, layout.fits ? layout.rows_shown : 0);
}

}  // namespace

TerminalIo::TerminalIo(Clock& clock)
    : BlinkingIo(clock),
      session_(signals_),
      loop_(session_),
      painter_(session_.strings(), session_.colour_mode()),
      size_(session_.Size()),
      layout_(LayoutFor(size_.columns, size_.rows)) {}

void TerminalIo::Repaint() {
  if (!have_wanted_) {
    return;
  }
  // One reading of the clock serves both the diff and the record in shown_, so Refresh later
  // compares against the phases that were really sent.
  const BlinkPhases phases = BlinkPhasesAt(clock().Now());
  Diff(shown_, wanted_, phases, layout_, update_);
  painter_.Apply(update_, size_.columns, size_.rows);
  shown_ = {true, layout_, wanted_, phases};
}

void TerminalIo::Present(const Screen& screen) {
  wanted_ = screen;
  have_wanted_ = true;
  needs_ = NeedsIn(wanted_, layout_);
  Repaint();
}

void TerminalIo::RedrawWhole() {
  size_ = session_.Size();
  layout_ = LayoutFor(size_.columns, size_.rows);
  needs_ = have_wanted_ ? NeedsIn(wanted_, layout_) : BlinkNeeds{};
  shown_.known = false;
  painter_.Forget();
  Repaint();
}

BlinkNeeds TerminalIo::Refresh() {
  const BlinkPhases phases = BlinkPhasesAt(clock().Now());
  if ((needs_.text && phases.text_shown != shown_.phases.text_shown) ||
      (needs_.cursor && phases.cursor_shown != shown_.phases.cursor_shown)) {
    Repaint();
  }
  return needs_;
}

void TerminalIo::HoldWhileUnseen(std::vector<InputEvent>& events, std::size_t from) {
  if (!layout_.fits) {
    // The Break goes on: it queues nothing, and stops the program only at
    // its next tone.
    std::size_t kept = from;
    // Packs the kept events in place: from key, Break, key, the Break moves to the first slot and
    // both keys go to held_. Keys that find no room there are dropped.
    for (std::size_t at = from; at < events.size(); ++at) {
      if (events[at].kind == InputEvent::Kind::kBreak) {
        events[kept++] = events[at];
      } else if (TypeAheadHasRoom(held_.size())) {
        held_.push_back(events[at]);
      }
    }
    events.resize(kept);
    return;
  }
  if (!held_.empty()) {
    // Held keys are older than those that just arrived, so they go in ahead of them to keep the
    // order of typing.
    events.insert(events.begin() + static_cast<std::ptrdiff_t>(from), held_.begin(), held_.end());
    held_.clear();
  }
}

void TerminalIo::Sleep(std::optional<std::chrono::milliseconds> timeout,
                       std::vector<InputEvent>& events) {
  const std::size_t before = events.size();
  // The redraw comes first because it renews layout_, by which HoldWhileUnseen then decides.
  if (loop_.Sleep(timeout, events).redraw) {
    RedrawWhole();
  }
  HoldWhileUnseen(events, before);
}

}  // namespace eir
