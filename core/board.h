#pragma once
// The board of the game in progress and the pair table by which the
// computer answers.

#include <array>
#include <cstddef>

namespace eir {

// The Latin capitals, the same characters that the screen shows.
enum class Mark : char { kEmpty = ' ', kX = 'X', kO = 'O' };

inline constexpr int kBoardSize = 8;

// A board cell, row 1..8 from the top, column 1..8 from the left.
struct BoardCell {
  int row = 1;
  int column = 1;
  constexpr bool operator==(const BoardCell&) const = default;
};

// 8 x 8 values indexed from 1, as the board is.
template <typename T>
class Grid {
 public:
  constexpr Grid() = default;
  constexpr explicit Grid(const std::array<std::array<T, kBoardSize>, kBoardSize>& rows)
      : rows_(rows) {}
  constexpr T& operator()(int row, int column) { return rows_[Index(row)][Index(column)]; }
  constexpr const T& operator()(int row, int column) const {
    return rows_[Index(row)][Index(column)];
  }
  constexpr T& operator[](BoardCell cell) { return (*this)(cell.row, cell.column); }
  constexpr const T& operator[](BoardCell cell) const { return (*this)(cell.row, cell.column); }
  constexpr bool operator==(const Grid&) const = default;

 private:
  static constexpr std::size_t Index(int one_based) {
    return static_cast<std::size_t>(one_based - 1);
  }
  std::array<std::array<T, kBoardSize>, kBoardSize> rows_{};
};

using Board = Grid<Mark>;
// Labels "a".."z" and "1".."6", each on exactly two cells.
using PairTable = Grid<char>;

void ClearBoard(Board& board);

}  // namespace eir
