/*
 * Fits the game's fixed picture into a terminal of any size, with plain arithmetic for its place
 * and a table that fills the second column of double-width cells.
 */
#include "console/terminal/layout.h"

#include "console/screen.h"
#include "text/cp866.h"

namespace eir {

TerminalLayout LayoutFor(int terminal_columns, int terminal_rows) {
  TerminalLayout layout;
  // The early return leaves every field but `fits` at its default, so all layouts that are too
  // small compare equal.
  if (terminal_columns < kScreenColumns || terminal_rows < kWindowRows) {
    return layout;
  }
  layout.fits = true;
  layout.cell_width = terminal_columns >= 2 * kScreenColumns ? 2 : 1;
  layout.rows_shown = terminal_rows >= kScreenRows ? kScreenRows : kWindowRows;
  // Spare columns and rows split evenly; an odd one goes right and down.
  layout.left = (terminal_columns - layout.cell_width * kScreenColumns) / 2;
  // With 100 x 30, cells are 2 wide, `left` is (100 - 80) / 2 = 10 and `top` is (30 - 25) / 2 = 2,
  // leaving 3 rows below.
  layout.top = (terminal_rows - layout.rows_shown) / 2;
  return layout;
}

char32_t RightHalfGlyph(std::uint8_t code) {
  switch (code) {
    case 176:  // ░
    case 177:  // ▒
    case 178:  // ▓
    case 219:  // █
    case 220:  // ▄
    case 223:  // ▀
      return GlyphOf(code);
    // Single horizontal stroke to the right.
    case 192:  // └
    case 193:  // ┴
    case 194:  // ┬
    case 195:  // ├
    case 196:  // ─
    case 197:  // ┼
    case 199:  // ╟
    case 208:  // ╨
    case 210:  // ╥
    case 211:  // ╙
    case 214:  // ╓
    case 215:  // ╫
    case 218:  // ┌
      return U'─';
    // Double horizontal stroke to the right.
    case 198:  // ╞
    case 200:  // ╚
    case 201:  // ╔
    case 202:  // ╩
    case 203:  // ╦
    case 204:  // ╠
    case 205:  // ═
    case 206:  // ╬
    case 207:  // ╧
    case 209:  // ╤
    case 212:  // ╘
    case 213:  // ╒
    case 216:  // ╪
      return U'═';
    // Corners whose stroke runs left, such as ┐, end in the left half.
    default:
      return U' ';
  }
}

}  // namespace eir
