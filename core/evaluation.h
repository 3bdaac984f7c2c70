#pragma once
// Judging a position: the best prospect of each side over the 18 lines,
// and what the two values mean for the game.

#include <string_view>

#include "core/board.h"

namespace eir {

enum class Outcome { kNoOutcome, kXWins, kOWins, kDraw, kXMated, kOMated };

// The fixed 12-character message of an outcome, empty for kNoOutcome.
std::string_view OutcomeMessage(Outcome outcome);

// Adds the cell to the own count or the opponent count.
void CountMarks(int& own_count, int& opponent_count, Mark own, Mark opponent, Mark cell);

// -1 when every line holds an opponent mark, otherwise the greatest number
// of own marks in a line without opponent marks (8: a line filled).
int EvaluateSide(const Board& board, Mark own, Mark opponent);

Outcome ClassifyOutcome(int x_value, int o_value);

// X's value, then O's, then the classification: the judgement made at the
// start of every move.
Outcome JudgePosition(const Board& board);

}  // namespace eir
