#include "console/terminal/presenter.h"

#include <cstring>
#include <type_traits>

#include "console/blink.h"
#include "console/cursor_shape.h"
#include "text/cp866.h"

namespace eir {
namespace {

PaintCursor CursorOf(const Screen& screen, const TerminalLayout& layout) {
  const Cursor& cursor = screen.cursor;
  if (!layout.fits || !cursor.visible || cursor.row > layout.rows_shown) {
    return {};
  }
  return {true, layout.top + cursor.row - 1,
          layout.left + (ShownColumn(cursor) - 1) * layout.cell_width};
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

static_assert(std::has_unique_object_representations_v<Cell>);

// A row's cells are plain bytes: comparing them whole is what makes a
// paint that changes little (a blink, a cursor move) cheap.
bool RowsEqual(const Screen& a, const Screen& b, int row) {
  return std::memcmp(&a.at(row, 1), &b.at(row, 1), sizeof(Cell) * kScreenColumns) == 0;
}

}  // namespace

Paint Diff(const TerminalPicture& shown, const Screen& wanted, bool blink_visible,
           const TerminalLayout& layout) {
  Paint paint;
  Diff(shown, wanted, blink_visible, layout, paint);
  return paint;
}

void Diff(const TerminalPicture& shown, const Screen& wanted, bool blink_visible,
          const TerminalLayout& layout, Paint& paint) {
  paint.clear = false;
  paint.notice = false;
  paint.cells.clear();
  paint.cursor.reset();
  const bool whole = !shown.known || !(shown.layout == layout);
  if (!layout.fits) {
    paint.notice = whole;
    return;
  }
  paint.clear = whole;
  const bool blink_turned = shown.blink_visible != blink_visible;
  for (int row = 1; row <= layout.rows_shown; ++row) {
    if (!whole && RowsEqual(wanted, shown.screen, row) &&
        !(blink_turned && RowBlinks(wanted, row))) {
      continue;
    }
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
}

}  // namespace eir
