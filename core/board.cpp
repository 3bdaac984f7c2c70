/*
 * Sets each of the 64 cells to kEmpty, whatever it held before.
 */
#include "core/board.h"

namespace eir {

void ClearBoard(Board& board) {
  for (int row = 1; row <= kBoardSize; ++row) {
    for (int column = 1; column <= kBoardSize; ++column) {
      board(row, column) = Mark::kEmpty;
    }
  }
}

}  // namespace eir
