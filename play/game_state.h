#pragma once
// The program-wide state: one object, created by the program cycle and
// kept for the whole run.

#include <cstdint>
#include <string_view>

#include "core/board.h"

namespace eir {

struct Scores {
  std::int16_t x = 0;
  std::int16_t o = 0;
};

// Raises a score by one point. Deliberately unchecked 16-bit arithmetic:
// one point after 32767 gives -32768.
constexpr std::int16_t OnePointMore(std::int16_t score) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(score) + 1U);
}

struct GameState {
  Board board;
  PairTable os;
  Scores scores;  // never reset
  std::string_view result_message;
  // Where board cell (r, c) is shown: screen row 2r + row_origin, column
  // 2c + column_origin.
  int row_origin = 3;
  int column_origin = 16;
  BoardCell cursor;  // not reset between moves
  Mark current_player = Mark::kX;
  // The move loop's counter, 1 to 64: kept with the rest of the game's
  // state, though nothing but that loop reads it.
  int move = 1;
};

}  // namespace eir
