#pragma once
// What to send to the terminal so that it shows the model's screen: the
// difference between what the terminal shows (the front buffer) and what
// the model shows (the back buffer), the blinks and the cursor included.
// Pure: the painter applies the result.

#include <optional>
#include <vector>

#include "console/display/blink.h"
#include "console/display/cursor_shape.h"
#include "console/screen.h"
#include "console/terminal/layout.h"

namespace eir {

// How the text-mode cursor is drawn over its cell, which it covers in the
// foreground colour of that cell: the nearest of the shapes a terminal's
// characters have to the scan lines it covers.
enum class CursorShape {
  kBlock,      // █, the whole cell
  kUpperHalf,  // ▀
  kLowerHalf,  // ▄
  kUnderline,  // the cell's character, underlined
};
CursorShape CursorShapeOf(CursorLines cursor_lines);

// What the terminal shows, as far as the presenter knows.
struct TerminalPicture {
  bool known = false;  // false at the start and after a resize or a resume
  TerminalLayout layout;
  Screen screen;
  BlinkPhases phases;  // the phases in which the blinking cells and the cursor were drawn
};

// One terminal column of a cell: a cell two columns wide is two of them.
struct UpdateCell {
  int y = 0;  // terminal row and column, from 0
  int x = 0;
  char32_t glyph = U' ';
  Attribute attribute;  // its colours
  bool underline = false;
  bool operator==(const UpdateCell&) const = default;
};

struct TerminalUpdate {
  bool clear = false;   // erase the whole terminal first
  bool notice = false;  // too small for the picture: show only the notice
  std::vector<UpdateCell> cells;

  bool Empty() const { return !clear && !notice && cells.empty(); }
};

// The update that makes a terminal showing `shown` show `wanted`, laid out
// by `layout`, with the blinking cells and the cursor in `phases`. Into
// `update`, whose storage it reuses: a blink then allocates nothing.
void Diff(const TerminalPicture& shown, const Screen& wanted, BlinkPhases phases,
          const TerminalLayout& layout, TerminalUpdate& update);

}  // namespace eir
