/*
 * Keeps an image of the text screen up to date by redrawing the cells that changed. Each drawing
 * works out where the cursor shows, compares screen, phases and cursor with those remembered from
 * the last one, redraws the differing cells and joins neighbours in a row into rectangles. The
 * remembered state must match the dots, so it is replaced once the drawing is done.
 */
#include "console/picture/text_renderer.h"

#include "console/display/picture_change.h"

namespace eir {

// The cursor's scan lines are the font's lines.
static_assert(kGlyphLines == kCellScanLines);

// Only a reference is kept, so the font must outlive the renderer.
TextRenderer::TextRenderer(const Font& font) : font_(font) {}

std::optional<TextRenderer::CursorPlace> TextRenderer::ShownCursor(const Screen& screen,
                                                                   BlinkPhases phases) {
  const std::optional<CursorLines> lines = CursorLinesOf(screen.cursor);
  if (!lines || !phases.cursor_shown) {
    return std::nullopt;
  }
  return CursorPlace{screen.cursor.row, ShownColumn(screen.cursor), *lines};
}

void TextRenderer::DrawCell(int row, int column, const Cell& cell, bool text_shown,
                            const std::optional<CursorLines>& cursor) {
  const auto foreground = static_cast<std::uint8_t>(cell.attribute.foreground());
  const auto background = static_cast<std::uint8_t>(cell.attribute.background());
  const bool glyph_shown = text_shown || !cell.attribute.blinking();
  const int left = (column - 1) * kDotsPerCellColumn;
  const int top = (row - 1) * kDotsPerCellRow;
  for (int line = 0; line < kGlyphLines; ++line) {
    // The cursor lights its whole lines in the cell's foreground colour, even while a blinking
    // glyph is hidden.
    const bool under_cursor = cursor && line >= cursor->first && line <= cursor->last;
    const unsigned pattern = glyph_shown ? font_.CellLine(cell.code, line) : 0U;
    std::uint8_t* dot = &dots_[static_cast<std::size_t>((top + line) * kScreenDotsWide + left)];
    for (int x = 0; x < kCellDots; ++x) {
      // The leftmost of the 9 dots is bit 8, so x = 0 tests bit 8 and x = 8 tests bit 0.
      const bool lit = under_cursor || (pattern & (1U << (kCellDots - 1 - x))) != 0;
      const std::uint8_t colour = lit ? foreground : background;
      dot[2 * x] = colour;
      dot[2 * x + 1] = colour;
    }
  }
}

std::vector<DotRect> TextRenderer::Draw(const Screen& screen, BlinkPhases phases) {
  const std::optional<CursorPlace> cursor = ShownCursor(screen, phases);
  const auto cell_of = [](const std::optional<CursorPlace>& place) {
    return place ? CursorCell{place->row, place->column} : CursorCell{};
  };
  // Comparing the whole cursor places also catches a cursor that stays in its cell but changes its
  // scan lines.
  const PictureChange change =
      !drawn_ ? PictureChange::Whole()
              : PictureChange({shown_, shown_phases_, cell_of(shown_cursor_)},
                              {screen, phases, cell_of(cursor)}, cursor != shown_cursor_);

  std::vector<DotRect> drawn;
  for (int row = 1; row <= kScreenRows; ++row) {
    if (!change.InRow(row)) {
      continue;
    }
    int run_start = 0;  // first column of the run of drawn cells, 0 for none
    // Goes one column past the last, where nothing is drawn, so that a run reaching the right edge
    // is closed too.
    for (int column = 1; column <= kScreenColumns + 1; ++column) {
      const bool draw = column <= kScreenColumns && change.At(row, column);
      if (draw) {
        const std::optional<CursorLines> lines = cell_of(cursor) == CursorCell{row, column}
                                                     ? std::optional(cursor->lines)
                                                     : std::nullopt;
        DrawCell(row, column, screen.at(row, column), phases.text_shown, lines);
      }
      if (draw && run_start == 0) {
        run_start = column;
      } else if (!draw && run_start != 0) {
        // A run of columns 3 to 5 closes at column 6: x = 2 * 18 = 36 and width = 3 * 18 = 54.
        drawn.push_back({(run_start - 1) * kDotsPerCellColumn, (row - 1) * kDotsPerCellRow,
                         (column - run_start) * kDotsPerCellColumn, kDotsPerCellRow});
        run_start = 0;
      }
    }
  }
  drawn_ = true;
  shown_ = screen;
  shown_phases_ = phases;
  shown_cursor_ = cursor;
  return drawn;
}

}  // namespace eir
