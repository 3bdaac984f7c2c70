#pragma once
// What the console's screen means to a player who does not see it, read
// off its cells and cursor as the front end is given them, the way a
// player reads the screen: which screen it is, the menu's marked item,
// the rules shown so far, the board's marks and the cursor's cell, the
// scores, whose move it is and the result. The game tells the page none
// of it. Pure.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "console/screen.h"

namespace eir {

enum class ScreenKind { kOther, kTitle, kRules, kGame, kBreak };
enum class CellMark { kEmpty, kX, kO };

inline constexpr int kBoardSize = 8;
inline constexpr int kMenuItems = 3;

// A cell of the board, rows and columns 1..8.
struct BoardPlace {
  int row = 1;
  int column = 1;
  bool operator==(const BoardPlace&) const = default;
};

struct ScreenMeaning {
  ScreenKind kind = ScreenKind::kOther;
  // The title menu: its items' texts, and the item under the marker,
  // 1..3 (0: none yet).
  std::array<std::string, kMenuItems> items;
  int marked_item = 0;
  // The rules: the lines unrolled so far, blank ones included, in UTF-8
  // with their runs of blanks as one.
  std::vector<std::string> rules;
  // A game: the marks, the block cursor's cell while the game waits for a
  // move, the scores as shown, whose move it is and the result's message
  // (UTF-8, blanks as above; empty when there is none).
  std::array<std::array<CellMark, kBoardSize>, kBoardSize> board{};
  std::optional<BoardPlace> cursor;
  std::string x_score;
  std::string o_score;
  std::string turn;
  std::string result;
  // The Break's lines, or a fault's, before the wait for a key.
  std::vector<std::string> stop_lines;
  bool operator==(const ScreenMeaning&) const = default;
};

ScreenMeaning MeaningOf(const Screen& screen);

// The index of a row, column or item, which count from 1.
inline constexpr std::size_t IndexOf(int counted_from_one) {
  return static_cast<std::size_t>(counted_from_one - 1);
}

// Where a cell of the board stands on the screen, and the menu's items.
inline constexpr int ScreenRowOf(int board_row) {
  return 2 * board_row + 3;
}
inline constexpr int ScreenColumnOf(int board_column) {
  return 2 * board_column + 16;
}
inline constexpr int ScreenRowOfItem(int item) {
  return 2 * item + 11;
}

}  // namespace eir
