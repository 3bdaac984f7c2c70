/*
 * Works out which terminal cells to send so that the terminal goes from the picture it shows to
 * the wanted one. Diff finds where the cursor is drawn in both pictures, lets PictureChange tell
 * which cells differ, and passes each of those to AddCell, which makes one or two terminal columns
 * of it. Nothing is kept between calls: the old picture comes in as `shown`, and the result is
 * only as right as that is.
 */
#include "console/terminal/presenter.h"

#include "console/display/picture_change.h"
#include "text/cp866.h"

namespace eir {
namespace {

// Where and how the cursor shows in a picture: row 0 where it does not.
struct DrawnCursor {
  int row = 0;
  int column = 0;
  CursorShape shape = CursorShape::kBlock;
  bool operator==(const DrawnCursor&) const = default;
};

// Each reason for not drawing the cursor gives the same default value, so two pictures without a
// cursor compare equal wherever the model has it.
DrawnCursor CursorIn(const Screen& screen, BlinkPhases phases, const TerminalLayout& layout) {
  const std::optional<CursorLines> lines = CursorLinesOf(screen.cursor);
  if (!layout.fits || !lines || !phases.cursor_shown || screen.cursor.row > layout.rows_shown) {
    return {};
  }
  return {screen.cursor.row, ShownColumn(screen.cursor), CursorShapeOf(*lines)};
}

CursorCell CellOf(const DrawnCursor& cursor) {
  return {cursor.row, cursor.column};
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

void AddCell(TerminalUpdate& update, int row, int column, const Cell& cell, BlinkPhases phases,
             const std::optional<CursorShape>& cursor, const TerminalLayout& layout) {
  // A cell blinked off loses its glyph but keeps its attribute, so its background stays. The
  // cursor is applied afterwards and so still shows on such a cell.
  const bool hidden_by_blink = cell.attribute.blinking() && !phases.text_shown;
  char32_t left = hidden_by_blink ? U' ' : Shown(GlyphOf(cell.code));
  char32_t right = hidden_by_blink ? U' ' : RightHalfGlyph(cell.code);
  const bool underline = cursor == CursorShape::kUnderline;
  if (cursor && !underline) {
    left = right = BlockOf(*cursor);
  }
  // Screen rows and columns count from 1, the terminal's from 0: with left 10 and cells two wide,
  // column 3 lands on x 14 and 15.
  const int y = layout.top + row - 1;
  const int x = layout.left + (column - 1) * layout.cell_width;
  update.cells.push_back({y, x, left, cell.attribute, underline});
  if (layout.cell_width == 2) {
    update.cells.push_back({y, x + 1, right, cell.attribute, underline});
  }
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
          const TerminalLayout& layout, TerminalUpdate& update) {
  update.clear = false;
  update.notice = false;
  update.cells.clear();
  const bool whole = !shown.known || !(shown.layout == layout);
  if (!layout.fits) {
    // Sent once: while the same layout stays known, later calls leave the update empty.
    update.notice = whole;
    return;
  }
  update.clear = whole;
  const DrawnCursor cursor = CursorIn(wanted, phases, layout);
  const DrawnCursor old_cursor =
      whole ? DrawnCursor{} : CursorIn(shown.screen, shown.phases, shown.layout);
  // CellOf drops the shape, so the full comparison is passed too: it also catches a cursor that
  // changes shape in place.
  const PictureChange change =
      whole ? PictureChange::Whole()
            : PictureChange({shown.screen, shown.phases, CellOf(old_cursor)},
                            {wanted, phases, CellOf(cursor)}, cursor != old_cursor);
  for (int row = 1; row <= layout.rows_shown; ++row) {
    if (!change.InRow(row)) {
      continue;
    }
    for (int column = 1; column <= kScreenColumns; ++column) {
      if (change.At(row, column)) {
        // A cursor that is not drawn has row 0 and matches no cell here.
        const bool on_cursor = CellOf(cursor) == CursorCell{row, column};
        AddCell(update, row, column, wanted.at(row, column), phases,
                on_cursor ? std::optional<CursorShape>(cursor.shape) : std::nullopt, layout);
      }
    }
  }
}

}  // namespace eir
