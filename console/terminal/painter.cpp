#include "console/terminal/painter.h"

#include <unistd.h>

#include <cstring>

namespace eir {

namespace {

void WriteAll(const std::string& bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    const ssize_t written = write(STDOUT_FILENO, bytes.data() + at, bytes.size() - at);
    if (written <= 0) {
      return;  // a terminal that has gone: the event loop finds out
    }
    at += static_cast<std::size_t>(written);
  }
}

}  // namespace

Painter::Painter(ColourMode mode, const std::vector<PairDefinition>& pairs) : mode_(mode) {
  for (const PairDefinition& pair : pairs) {
    // The extended form takes colour numbers beyond a short: RGB values.
    init_extended_pair(pair.pair, pair.foreground, pair.background);
    if (pairs_by_number_.size() <= static_cast<std::size_t>(pair.pair)) {
      pairs_by_number_.resize(static_cast<std::size_t>(pair.pair) + 1);
    }
    pairs_by_number_[static_cast<std::size_t>(pair.pair)] = pair;
  }
  blink_turn_strings_ = BlinkTurnStringsFor(mode);
}

cchar_t Painter::Drawn(const PaintCell& cell) const {
  const CellStyle style = StyleOf(mode_, cell.attribute);
  attr_t attributes = A_NORMAL;
  if (style.bold) {
    attributes |= A_BOLD;
  }
  if (style.reverse) {
    attributes |= A_REVERSE;
  }
  const wchar_t glyph[2] = {static_cast<wchar_t>(cell.glyph), 0};
  cchar_t drawn;
  setcchar(&drawn, glyph, attributes, style.pair, nullptr);
  return drawn;
}

bool Painter::ApplyBlinkTurn(const Paint& paint) {
  if (!blink_turn_strings_ || paint.clear || paint.notice || paint.cells.empty() ||
      (paint.cursor && paint.cursor->visible)) {
    return false;
  }
  BlinkTurn* turn = nullptr;
  for (BlinkTurn& known : blink_turns_) {
    if (known.cells == paint.cells) {
      turn = &known;
    }
  }
  if (turn == nullptr) {
    turn = &blink_turns_[next_blink_turn_];
    next_blink_turn_ = (next_blink_turn_ + 1) % blink_turns_.size();
    turn->cells = paint.cells;
    turn->bytes = BlinkTurnBytes(*blink_turn_strings_, mode_, pairs_by_number_, paint.cells);
  }
  WriteAll(turn->bytes);
  for (const PaintCell& cell : paint.cells) {
    const cchar_t drawn = Drawn(cell);
    mvadd_wch(cell.y, cell.x, &drawn);
  }
  blink_turned_past_ncurses_ = true;
  return true;
}

void Painter::DrawNotice() {
  erase();
  static constexpr const char* kNotice = "Enlarge to 40 x 24";
  const int length = static_cast<int>(std::strlen(kNotice));
  const int x = COLS > length ? (COLS - length) / 2 : 0;
  mvaddnstr(LINES / 2, x, kNotice, COLS);
  curs_set(0);
}

void Painter::Apply(const Paint& paint) {
  if (paint.Empty()) {
    return;
  }
  if (blink_turned_past_ncurses_) {
    // ncurses still takes the cells of the blink's last turns to show what
    // it sent there itself, and its refresh would skip one that is now
    // drawn back to that (a marker that leaves a cell a turn has just shown
    // it on). A refresh of the window as it stands, which the terminal
    // shows already, first makes its idea true again.
    refresh();
    blink_turned_past_ncurses_ = false;
  }
  if (paint.notice) {
    DrawNotice();
    refresh();
    return;
  }
  if (paint.clear) {
    erase();
    clearok(curscr, TRUE);
  }
  for (const PaintCell& cell : paint.cells) {
    const cchar_t drawn = Drawn(cell);
    mvadd_wch(cell.y, cell.x, &drawn);
  }
  if (paint.cursor) {
    if (paint.cursor->visible) {
      move(paint.cursor->y, paint.cursor->x);
      curs_set(1);
    } else {
      curs_set(0);
    }
  }
  refresh();
}

}  // namespace eir
