/*
 * Works out which terminal cells must be drawn to get from the picture shown to the one wanted.
 * Diff first decides whether everything must be redrawn, then finds the old and new cursor, skips
 * rows that cannot have changed and hands the remaining differences to AddCell, which turns a
 * screen cell into one or two terminal cells. Nothing is kept between calls: the caller supplies
 * the shown picture, and it must describe what the terminal really holds.
 */
#include "console/terminal/presenter.h"

#include <cstring>
#include <type_traits>

#include "text/cp866.h"

namespace eir {
namespace {

// Where and how the cursor shows in a picture: row 0 where it does not.
struct DrawnCursor {
  // Screen rows count from 1, so a default cursor matches no cell, and two hidden cursors compare
  // equal wherever they were.
  int row = 0;
  int column = 0;
  CursorShape shape = CursorShape::kBlock;
  bool operator==(const DrawnCursor&) const = default;
};

DrawnCursor CursorIn(const Screen& screen, BlinkPhases phases, const TerminalLayout& layout) {
  const std::optional<CursorLines> lines = CursorLinesOf(screen.cursor);
  // A 24-row layout leaves out row 25, so a cursor there is not drawn either.
  if (!layout.fits || !lines || !phases.cursor_shown || screen.cursor.row > layout.rows_shown) {
    return {};
  }
  return {screen.cursor.row, ShownColumn(screen.cursor), CursorShapeOf(*lines)};
}

bool At(const DrawnCursor& cursor, int row, int column) {
  return cursor.row == row && cursor.column == column;
}

// The code page's non-breaking blank has no glyph of its own on screen.
char32_t Shown(char32_t glyph) {
  return glyph == U'\u00A0' ? U' ' : glyph;
}

char32_t BlockOf(CursorShape shape) {
  switch (shape) {
    case CursorShape::kUpperHalf:
      return U'▀';
    case CursorShape::kLowerHalf:
      return U'▄';
    case CursorShape::kBlock:
    case CursorShape::kUnderline:
      break;
  }
  return U'█';
}

void AddCell(Paint& paint, int row, int column, const Cell& cell, BlinkPhases phases,
             const std::optional<CursorShape>& cursor, const TerminalLayout& layout) {
  const bool hidden_by_blink = cell.attribute.blinking() && !phases.text_shown;
  char32_t left = hidden_by_blink ? U' ' : Shown(GlyphOf(cell.code));
  char32_t right = hidden_by_blink ? U' ' : RightHalfGlyph(cell.code);
  const bool underline = cursor == CursorShape::kUnderline;
  // A block replaces the glyph in both halves, even when the text is blinked off; an underline
  // keeps the glyph and only sets the attribute.
  if (cursor && !underline) {
    left = right = BlockOf(*cursor);
  }
  const int y = layout.top + row - 1;
  // Rows and columns count from 1 here but from 0 in the terminal: with `left` 10 and cells 2
  // wide, column 3 lands on 14 and 15.
  const int x = layout.left + (column - 1) * layout.cell_width;
  paint.cells.push_back({y, x, left, cell.attribute, underline});
  if (layout.cell_width == 2) {
    paint.cells.push_back({y, x + 1, right, cell.attribute, underline});
  }
}

// RowsEqual compares raw bytes. Padding in Cell could make equal cells look different, so a change
// to Cell that adds some stops the build here.
static_assert(std::has_unique_object_representations_v<Cell>);

// A row's cells are plain bytes: comparing them whole is what makes a
// paint that changes little (a blink, a cursor move) cheap.
bool RowsEqual(const Screen& a, const Screen& b, int row) {
  return std::memcmp(&a.at(row, 1), &b.at(row, 1), sizeof(Cell) * kScreenColumns) == 0;
}

}  // namespace

CursorShape CursorShapeOf(CursorLines lines) {
  // The shapes' scan lines; the nearest is the one that differs from the
  // cursor's in the fewest lines, the first of equals.
  struct Candidate {
    CursorShape shape;
    int first, last;
  };
  constexpr Candidate kCandidates[] = {
      {CursorShape::kBlock, 0, kCellScanLines - 1},
      {CursorShape::kUpperHalf, 0, kCellScanLines / 2 - 1},
      {CursorShape::kLowerHalf, kCellScanLines / 2, kCellScanLines - 1},
      {CursorShape::kUnderline, kCellScanLines - 2, kCellScanLines - 1},
  };
  const auto differing = [&lines](const Candidate& candidate) {
    int count = 0;
    for (int line = 0; line < kCellScanLines; ++line) {
      const bool in_cursor = line >= lines.first && line <= lines.last;
      const bool in_shape = line >= candidate.first && line <= candidate.last;
      // Counts the lines that only one of the two covers. If a cell had 8 lines, a cursor on 6..7
      // would differ from the underline in 0, the lower half in 2 and the block in 6.
      count += in_cursor != in_shape ? 1 : 0;
    }
    return count;
  };
  const Candidate* best = &kCandidates[0];
  for (const Candidate& candidate : kCandidates) {
    if (differing(candidate) < differing(*best)) {
      best = &candidate;
    }
  }
  return best->shape;
}

void Diff(const TerminalPicture& shown, const Screen& wanted, BlinkPhases phases,
          const TerminalLayout& layout, Paint& paint) {
  // The caller's paint may hold an earlier result, so all of it is reset before any return.
  paint.clear = false;
  paint.notice = false;
  paint.cells.clear();
  // An unknown terminal or a moved picture makes the old cells useless for comparison.
  const bool whole = !shown.known || !(shown.layout == layout);
  if (!layout.fits) {
    // While the terminal stays too small the notice is not repeated, and the paint is left empty.
    paint.notice = whole;
    return;
  }
  paint.clear = whole;
  const bool blink_turned = shown.phases.text_shown != phases.text_shown;
  const DrawnCursor cursor = CursorIn(wanted, phases, layout);
  // A whole repaint never reads the shown screen's cursor, as the clear wipes it out.
  const DrawnCursor old_cursor =
      whole ? DrawnCursor{} : CursorIn(shown.screen, shown.phases, shown.layout);
  const bool cursor_changed = cursor != old_cursor;
  for (int row = 1; row <= layout.rows_shown; ++row) {
    const bool cursor_row = cursor_changed && (cursor.row == row || old_cursor.row == row);
    // The cheap row test comes first. Blinking is looked up in the wanted screen alone, because a
    // cell that has just stopped blinking has a different attribute and already fails RowsEqual.
    if (!whole && !cursor_row && RowsEqual(wanted, shown.screen, row) &&
        !(blink_turned && RowBlinks(wanted, row))) {
      continue;
    }
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = wanted.at(row, column);
      const bool on_cursor = At(cursor, row, column);
      // Both cursor positions are redrawn when the cursor changes: the old one gets its plain
      // glyph back. A cell that changes under a resting cursor is still drawn with the cursor's
      // shape, as `on_cursor` does not depend on `cursor_changed`.
      if (whole || cell != shown.screen.at(row, column) ||
          (blink_turned && cell.attribute.blinking()) ||
          (cursor_changed && (on_cursor || At(old_cursor, row, column)))) {
        AddCell(paint, row, column, cell, phases,
                on_cursor ? std::optional<CursorShape>(cursor.shape) : std::nullopt, layout);
      }
    }
  }
}

}  // namespace eir
