/*
 * Looks up the computer's answer with one scan run under two tests: first for the label of X's
 * move, then for any empty cell.
 */
#include "core/reply.h"

namespace eir {
namespace {

template <typename Accept>
std::optional<BoardCell> FirstEmptyCell(const Board& board, Accept accept) {
  for (int row = 1; row <= kBoardSize; ++row) {
    for (int column = 1; column <= kBoardSize; ++column) {
      if (board(row, column) == Mark::kEmpty && accept(BoardCell{row, column})) {
        return BoardCell{row, column};
      }
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<BoardCell> ComputerReply(const Board& board, const PairTable& os,
                                       BoardCell last_x_move) {
  const char wanted = os[last_x_move];
  // X's mark must already be on the board, or this could return X's own cell.
  if (auto partner = FirstEmptyCell(board, [&](BoardCell cell) { return os[cell] == wanted; })) {
    return partner;
  }
  return FirstEmptyCell(board, [](BoardCell) { return true; });
}

}  // namespace eir
