/*
 * Judges a position by counting the marks on each line of the board. JudgePosition gets X's value
 * and then O's from EvaluateSide, and ClassifyOutcome turns the two numbers into an outcome, which
 * OutcomeMessage puts into words. Nothing is kept between calls: each judgement counts the whole
 * board afresh.
 */
#include "core/evaluation.h"

#include <algorithm>

#include "core/lines.h"
#include "text/cp866.h"

namespace eir {
namespace {

// The victory messages carry the Latin X and O of the marks; the mate
// messages the Cyrillic Х and О.
constexpr Text<12> kXWinsMessage = " ПОБЕДА X ! "_cp866;
constexpr Text<12> kOWinsMessage = " ПОБЕДА O ! "_cp866;
constexpr Text<12> kDrawMessage = "   НИЧЬЯ .  "_cp866;
constexpr Text<12> kXMatedMessage = " МАТ Х-ку ! "_cp866;
constexpr Text<12> kOMatedMessage = " МАТ О-ку ! "_cp866;

}  // namespace

std::string_view OutcomeMessage(Outcome outcome) {
  switch (outcome) {
    case Outcome::kNoOutcome:
      return {};
    case Outcome::kXWins:
      return kXWinsMessage;
    case Outcome::kOWins:
      return kOWinsMessage;
    case Outcome::kDraw:
      return kDrawMessage;
    case Outcome::kXMated:
      return kXMatedMessage;
    case Outcome::kOMated:
      return kOMatedMessage;
  }
  return {};
}

void CountMarks(int& own_count, int& opponent_count, Mark own, Mark opponent, Mark cell) {
  if (cell == own) {
    ++own_count;
  } else if (cell == opponent) {
    ++opponent_count;
  }
}

int EvaluateSide(const Board& board, Mark own, Mark opponent) {
  int best = -1;
  for (const Line& line : kLines) {
    int own_count = 0;
    int opponent_count = 0;
    for (const BoardCell cell : line) {
      CountMarks(own_count, opponent_count, own, opponent, board[cell]);
    }
    // One opponent mark spoils a line: seven own marks beside it still give -1, while an untouched
    // line gives 0.
    const int value = opponent_count != 0 ? -1 : own_count;
    best = std::max(best, value);
  }
  return best;
}

Outcome ClassifyOutcome(int x_value, int o_value) {
  // Wins come first: with X at 8 and O at -1 the tests below would report O mated instead.
  if (x_value == kBoardSize) {
    return Outcome::kXWins;
  }
  if (o_value == kBoardSize) {
    return Outcome::kOWins;
  }
  // Must precede the two mate tests, or a draw would be taken for X mated.
  if (x_value == -1 && o_value == -1) {
    return Outcome::kDraw;
  }
  if (x_value == -1) {
    return Outcome::kXMated;
  }
  if (o_value == -1) {
    return Outcome::kOMated;
  }
  return Outcome::kNoOutcome;
}

Outcome JudgePosition(const Board& board) {
  const int x_value = EvaluateSide(board, Mark::kX, Mark::kO);
  const int o_value = EvaluateSide(board, Mark::kO, Mark::kX);
  return ClassifyOutcome(x_value, o_value);
}

}  // namespace eir
