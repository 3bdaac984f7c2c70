#pragma once
// Where the 40 x 25 picture goes in a terminal of a given size, and what
// each cell shows there. Pure functions, so that they can be tested.

#include <cstdint>

namespace eir {

struct TerminalLayout {
  bool fits = false;    // false: too small, show a notice instead
  int cell_width = 1;   // terminal columns per cell: 2 from 80 columns on
  int rows_shown = 25;  // 24 in a 24-row terminal: no screen writes row 25
  int left = 0;         // terminal column of cell column 1, from 0
  int top = 0;          // terminal row of cell row 1, from 0
  bool operator==(const TerminalLayout&) const = default;
};

TerminalLayout LayoutFor(int terminal_columns, int terminal_rows);

// The glyph for the right half of a cell drawn two columns wide, as the
// wide characters of the 40-column mode showed it: the shades and blocks
// repeat, strokes that run on to the right continue, anything else is blank.
char32_t RightHalfGlyph(std::uint8_t code);

}  // namespace eir
