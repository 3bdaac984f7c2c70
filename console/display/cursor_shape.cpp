#include "console/display/cursor_shape.h"

namespace eir {

std::optional<CursorLines> CursorLinesOf(const Cursor& cursor) {
  if (!cursor.visible) {
    return std::nullopt;
  }
  // The adapter draws the cursor from its start line down to its stop line,
  // cut off at the cell's last line: 0 to 31 is the whole cell. A start
  // below the stop, or below the cell, draws none.
  const int last = std::min(cursor.stop_line, kCellScanLines - 1);
  if (cursor.start_line > last) {
    return std::nullopt;
  }
  return CursorLines{cursor.start_line, last};
}

}  // namespace eir
