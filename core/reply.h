#pragma once
// The computer's answer: the partner of the cell the human has just taken.

#include <optional>

#include "core/board.h"

namespace eir {

// The first empty cell, row by row, whose label equals the label of X's
// last move. Should no empty cell carry that label (impossible while the
// pair table keeps its pairing and X moves only to empty cells), the first
// empty cell of the board: the answer is never a taken cell. No answer
// only on a full board.
std::optional<BoardCell> ComputerReply(const Board& board, const PairTable& os,
                                       BoardCell last_x_move);

}  // namespace eir
