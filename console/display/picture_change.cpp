/*
 * Compares the drawn picture with the wanted one, so that a caller can skip whole rows with InRow
 * and test single cells with At. It keeps pointers to both screens, which must outlive it.
 */
#include "console/display/picture_change.h"

#include <cstring>
#include <type_traits>

namespace eir {
namespace {

// Padding bytes could differ between equal cells and make memcmp report a change.
static_assert(std::has_unique_object_representations_v<Cell>);

// A row's cells are plain bytes, compared whole.
bool RowsEqual(const Screen& a, const Screen& b, int row) {
  return std::memcmp(&a.at(row, 1), &b.at(row, 1), sizeof(Cell) * kScreenColumns) == 0;
}

}  // namespace

PictureChange::PictureChange(const DrawnPicture& shown, const DrawnPicture& wanted,
                             bool cursor_changed)
    : shown_(&shown.screen),
      wanted_(&wanted.screen),
      blink_turned_(shown.phases.text_shown != wanted.phases.text_shown),
      cursor_changed_(cursor_changed),
      old_cursor_(shown.cursor),
      cursor_(wanted.cursor) {}

bool PictureChange::InRow(int row) const {
  if (shown_ == nullptr) {
    return true;
  }
  // The cursor's old row counts too, or its image would stay behind. Looking for blinking cells in
  // the wanted row is enough, since a changed attribute already makes the rows unequal.
  return (cursor_changed_ && (cursor_.row == row || old_cursor_.row == row)) ||
         !RowsEqual(*wanted_, *shown_, row) || (blink_turned_ && RowBlinks(*wanted_, row));
}

bool PictureChange::At(int row, int column) const {
  if (shown_ == nullptr) {
    return true;
  }
  const Cell& cell = wanted_->at(row, column);
  const CursorCell here{row, column};
  return cell != shown_->at(row, column) || (blink_turned_ && cell.attribute.blinking()) ||
         (cursor_changed_ && (cursor_ == here || old_cursor_ == here));
}

}  // namespace eir
