#pragma once
// Which cells a front end's picture of the text screen draws again, the
// terminal's and the dots' alike: those whose character or colours
// changed, the blinking ones when their phase turned, and the cursor's old
// and new cells when the cursor is drawn otherwise. Pure.

#include "console/display/blink.h"
#include "console/screen.h"

namespace eir {

// The cell that a picture shows the cursor on; row 0 where it shows none.
struct CursorCell {
  int row = 0;
  int column = 0;
  bool operator==(const CursorCell&) const = default;
};

// A picture as it is drawn: the screen, in these blink phases, with the
// cursor on this cell.
struct DrawnPicture {
  const Screen& screen;
  BlinkPhases phases;
  CursorCell cursor;
};

class PictureChange {
 public:
  // Every cell: nothing of what the picture shows is known.
  static PictureChange Whole() { return PictureChange(); }
  // From `shown` to `wanted`; `cursor_changed` when the cursor is drawn
  // otherwise than it was, on another cell or in another shape.
  PictureChange(const DrawnPicture& shown, const DrawnPicture& wanted, bool cursor_changed);

  // Whether any cell of the row is drawn again: a look at the whole row at
  // once, so that a picture that changes little (a blink, a cursor move)
  // is cheap.
  bool InRow(int row) const;
  // Whether this cell is drawn again.
  bool At(int row, int column) const;

 private:
  PictureChange() = default;

  const Screen* shown_ = nullptr;  // none: every cell
  const Screen* wanted_ = nullptr;
  bool blink_turned_ = false;
  bool cursor_changed_ = false;
  CursorCell old_cursor_;
  CursorCell cursor_;
};

}  // namespace eir
