/*
 * Works out from a tap's dots which item or cell is nearest, and appends the keys that lead there
 * from the marker or cursor. AppendKeysOfTap chooses by the kind of screen; the menu and the board
 * share the same steps: a test of the panel's bounds, Nearest, then Repeat for both directions. A
 * tap on the place already chosen becomes Enter, so reaching a place and confirming it take two
 * taps. Nothing is kept between calls.
 */
#include "console/web/tap_keys.h"

#include <algorithm>
#include <string>

#include "console/keys.h"

namespace eir {
namespace {

// 720 / 18 gives 40 columns and 400 / 16 gives 25 rows.
constexpr int kCellDotsWide = 18;
constexpr int kCellDotsHigh = 16;

// Whether `point` lies on the cells from (first_row, first_column) to
// (last_row, last_column) of the screen.
bool Within(DotPoint point, int first_row, int first_column, int last_row, int last_column) {
  // Cells count from 1 and dots from 0; the far edges are exclusive.
  return point.y >= (first_row - 1) * kCellDotsHigh && point.y < last_row * kCellDotsHigh &&
         point.x >= (first_column - 1) * kCellDotsWide && point.x < last_column * kCellDotsWide;
}

// The nearest of `count` places `pitch` dots apart, the first centred at
// `first_centre`.
int Nearest(int dots, int first_centre, int pitch, int count) {
  // Half a pitch is added to round to the nearest. Menu items are centred at 200, 232 and 264: y =
  // 215 gives 31 / 32 + 1 = 1, and 216 gives 2. The clamp catches the panel's margins.
  const int place = (dots - first_centre + pitch / 2) / pitch + 1;
  return std::clamp(place, 1, count);
}

// Nothing is added for zero or negative `times`, so callers pass both directions' differences and
// at most one takes effect.
void Repeat(const std::string& key, int times, std::vector<InputEvent>& events) {
  for (int i = 0; i < times; ++i) {
    events.push_back({InputEvent::Kind::kKey, key});
  }
}

void AppendMenuKeys(const ScreenMeaning& meaning, DotPoint point, std::vector<InputEvent>& events) {
  // Anywhere on the menu's panel, the nearest item.
  if (meaning.marked_item == 0 || !Within(point, 11, 8, 19, 33)) {
    return;
  }
  const int item_centre = (ScreenRowOfItem(1) - 1) * kCellDotsHigh + kCellDotsHigh / 2;
  const int item = Nearest(point.y, item_centre, 2 * kCellDotsHigh, kMenuItems);
  if (item == meaning.marked_item) {
    events.push_back({InputEvent::Kind::kKey, keys::kEnter});
  }
  Repeat(keys::kUp, meaning.marked_item - item, events);
  Repeat(keys::kDown, item - meaning.marked_item, events);
}

// From row 4, column 4, a tap on row 6, column 3 gives Down twice and Left once.
void AppendBoardKeys(const BoardPlace& cursor, DotPoint point, std::vector<InputEvent>& events) {
  // Anywhere inside the board's frame, the nearest cell.
  if (!Within(point, ScreenRowOf(1) - 1, ScreenColumnOf(1) - 1, ScreenRowOf(kBoardSize) + 1,
              ScreenColumnOf(kBoardSize) + 1)) {
    return;
  }
  const int row_centre = (ScreenRowOf(1) - 1) * kCellDotsHigh + kCellDotsHigh / 2;
  const int column_centre = (ScreenColumnOf(1) - 1) * kCellDotsWide + kCellDotsWide / 2;
  // The pitch is two cells, as the board's places stand on every second screen row and column.
  const BoardPlace cell{Nearest(point.y, row_centre, 2 * kCellDotsHigh, kBoardSize),
                        Nearest(point.x, column_centre, 2 * kCellDotsWide, kBoardSize)};
  if (cell == cursor) {
    events.push_back({InputEvent::Kind::kKey, keys::kEnter});
    return;
  }
  Repeat(keys::kUp, cursor.row - cell.row, events);
  Repeat(keys::kDown, cell.row - cursor.row, events);
  Repeat(keys::kLeft, cursor.column - cell.column, events);
  Repeat(keys::kRight, cell.column - cursor.column, events);
}

}  // namespace

void AppendKeysOfTap(const ScreenMeaning& meaning, DotPoint point,
                     std::vector<InputEvent>& events) {
  switch (meaning.kind) {
    case ScreenKind::kTitle:
      AppendMenuKeys(meaning, point, events);
      break;
    case ScreenKind::kGame:
      // No cursor on a cell means that no move is awaited here.
      if (meaning.cursor) {
        AppendBoardKeys(*meaning.cursor, point, events);
        break;
      }
      // A game over waits for any key.
      [[fallthrough]];
    case ScreenKind::kRules:
    case ScreenKind::kBreak:
      events.push_back({InputEvent::Kind::kPressOnly, {}});
      break;
    case ScreenKind::kOther:
      break;
  }
}

}  // namespace eir
