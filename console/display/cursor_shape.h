#pragma once
// Where and how the text mode shows its cursor, as every front end draws
// it.

#include <algorithm>
#include <optional>

#include "console/screen.h"

namespace eir {

// Scan lines of a character cell in the 25-row text mode.
inline constexpr int kCellScanLines = 16;

// The scan lines of a cell that the cursor covers, first to last; nothing
// when it is hidden or its start line lies below the cell.
struct CursorLines {
  int first = 0;
  int last = 0;
  bool operator==(const CursorLines&) const = default;
};
std::optional<CursorLines> CursorLinesOf(const Cursor& cursor);

// The column the cursor shows on: column 41 waits just past the edge, and
// the adapter shows it on the last cell.
constexpr int ShownColumn(const Cursor& cursor) {
  return std::min(cursor.column, kScreenColumns);
}

}  // namespace eir
