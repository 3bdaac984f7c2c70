#include "console/terminal/painter.h"

#include <curses.h>

#include <cstring>

namespace eir {

Painter::Painter(ColourMode mode, const std::vector<PairDefinition>& pairs) : mode_(mode) {
  for (const PairDefinition& pair : pairs) {
    // The extended form takes colour numbers beyond a short: RGB values.
    init_extended_pair(pair.pair, pair.foreground, pair.background);
  }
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
