#pragma once
// What to send to the terminal so that it shows the model's screen: the
// difference between what the terminal shows (the front buffer) and what
// the model shows (the back buffer). Pure: the painter applies the result.

#include <optional>
#include <vector>

#include "console/screen.h"
#include "console/terminal/layout.h"

namespace eir {

// What the terminal shows, as far as the presenter knows.
struct TerminalPicture {
  bool known = false;  // false at the start and after a resize or a resume
  TerminalLayout layout;
  Screen screen;
  bool blink_visible = true;  // the phase in which the blinking cells were drawn
};

// One terminal column of a cell: a cell two columns wide is two of them.
struct PaintCell {
  int y = 0;  // terminal row and column, from 0
  int x = 0;
  char32_t glyph = U' ';
  Attribute attribute;
  bool operator==(const PaintCell&) const = default;
};

struct PaintCursor {
  bool visible = false;
  int y = 0;
  int x = 0;
  bool operator==(const PaintCursor&) const = default;
};

struct Paint {
  bool clear = false;   // erase the whole terminal first
  bool notice = false;  // too small for the picture: show only the notice
  std::vector<PaintCell> cells;
  // Where the cursor goes: set when it changed, or when cells were drawn
  // (drawing moves the terminal's cursor).
  std::optional<PaintCursor> cursor;

  bool Empty() const { return !clear && !notice && cells.empty() && !cursor; }
};

// The paint that makes a terminal showing `shown` show `wanted`, laid out
// by `layout`, with the blinking cells in the phase `blink_visible`.
Paint Diff(const TerminalPicture& shown, const Screen& wanted, bool blink_visible,
           const TerminalLayout& layout);
// The same into `paint`, whose storage it reuses: a blink then allocates
// nothing.
void Diff(const TerminalPicture& shown, const Screen& wanted, bool blink_visible,
          const TerminalLayout& layout, Paint& paint);

}  // namespace eir
