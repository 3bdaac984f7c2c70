#include "console/terminal/presenter.h"

#include <algorithm>

#include "text/cp866.h"

namespace eir {
namespace {

PaintCursor CursorOf(const Screen& screen, const TerminalLayout& layout) {
  const Cursor& cursor = screen.cursor;
  if (!layout.fits || !cursor.visible || cursor.row > layout.rows_shown) {
    return {};
  }
  // Column 41 waits past the edge; the terminal shows it on the last cell.
  const int column = std::min(cursor.column, kScreenColumns);
  return {true, layout.top + cursor.row - 1, layout.left + (column - 1) * layout.cell_width};
}

// The code page's non-breaking blank has no glyph of its own on screen.
char32_t Shown(char32_t glyph) {
  return glyph == U'\u00A0' ? U' ' : glyph;
}

void AddCell(Paint& paint, int row, int column, const Cell& cell, bool blink_visible,
             const TerminalLayout& layout) {
  const bool hidden_by_blink = cell.attribute.blinking() && !blink_visible;
  const int y = layout.top + row - 1;
  const int x = layout.left + (column - 1) * layout.cell_width;
  paint.cells.push_back({y, x, hidden_by_blink ? U' ' : Shown(GlyphOf(cell.code)), cell.attribute});
  if (layout.cell_width == 2) {
    paint.cells.push_back(
        {y, x + 1, hidden_by_blink ? U' ' : RightHalfGlyph(cell.code), cell.attribute});
  }
}

}  // namespace

Paint Diff(const TerminalPicture& shown, const Screen& wanted, bool blink_visible,
           const TerminalLayout& layout) {
  Paint paint;
  const bool whole = !shown.known || !(shown.layout == layout);
  if (!layout.fits) {
    paint.notice = whole;
    return paint;
  }
  paint.clear = whole;
  const bool blink_turned = shown.blink_visible != blink_visible;
  for (int row = 1; row <= layout.rows_shown; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = wanted.at(row, column);
      if (whole || cell != shown.screen.at(row, column) ||
          (blink_turned && cell.attribute.blinking())) {
        AddCell(paint, row, column, cell, blink_visible, layout);
      }
    }
  }
  const PaintCursor cursor = CursorOf(wanted, layout);
  if (whole || !paint.cells.empty() || !(cursor == CursorOf(shown.screen, shown.layout))) {
    paint.cursor = cursor;
  }
  return paint;
}

}  // namespace eir
