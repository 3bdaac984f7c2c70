#pragma once
// The 18 lines of the board: 8 rows, 8 columns and the two main diagonals.

#include <array>

#include "core/board.h"

namespace eir {

using Line = std::array<BoardCell, kBoardSize>;
inline constexpr int kLineCount = 18;

constexpr std::array<Line, kLineCount> MakeLines() {
  std::array<Line, kLineCount> lines{};
  for (int r = 1; r <= kBoardSize; ++r) {
    for (int c = 1; c <= kBoardSize; ++c) {
      lines[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)] = {r, c};
      lines[static_cast<std::size_t>(kBoardSize + c - 1)][static_cast<std::size_t>(r - 1)] = {r, c};
    }
  }
  for (int i = 1; i <= kBoardSize; ++i) {
    lines[16][static_cast<std::size_t>(i - 1)] = {i, i};
    // From the bottom-left corner (8, 1) to the top-right one (1, 8).
    lines[17][static_cast<std::size_t>(i - 1)] = {kBoardSize + 1 - i, i};
  }
  return lines;
}

inline constexpr std::array<Line, kLineCount> kLines = MakeLines();

}  // namespace eir
