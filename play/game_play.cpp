#include "play/game_play.h"

#include <string>

#include "console/ending.h"
#include "core/evaluation.h"
#include "core/pair_table.h"
#include "core/reply.h"
#include "play/console_random.h"
#include "screens/game_screen.h"
#include "text/cp866.h"

namespace eir {
namespace {

constexpr Text<9> kYourMove = " ВАШ ХОД "_cp866;
constexpr Text<7> kMyMove = "МОЙ ХОД"_cp866;

// Where the cursor cell is shown on the screen.
int CellRow(const GameState& state) {
  return 2 * state.cursor.row + state.row_origin;
}
int CellColumn(const GameState& state) {
  return 2 * state.cursor.column + state.column_origin;
}

// Up, Down, Left and Right arrive as code 0 and a scan code; only the last
// character is compared, so the capitals H, P, K and M move the cursor too.
void MoveCursor(BoardCell& cursor, char last) {
  if (last == scan::kUp && cursor.row != 1) {
    --cursor.row;
  }
  if (last == scan::kDown && cursor.row != kBoardSize) {
    ++cursor.row;
  }
  if (last == scan::kLeft && cursor.column != 1) {
    --cursor.column;
  }
  if (last == scan::kRight && cursor.column != kBoardSize) {
    ++cursor.column;
  }
}

void ScoreGame(Outcome outcome, Scores& scores) {
  switch (outcome) {
    case Outcome::kXWins:
    case Outcome::kOMated:
      scores.x = OnePointMore(scores.x);
      break;
    case Outcome::kOWins:
    case Outcome::kXMated:
      scores.o = OnePointMore(scores.o);
      break;
    case Outcome::kDraw:
    case Outcome::kNoOutcome:
      break;
  }
}

Mark Opponent(Mark player) {
  return player == Mark::kX ? Mark::kO : Mark::kX;
}

}  // namespace

HumanMove ReadHumanMove(Console& console, GameState& state) {
  for (;;) {
    std::string key;
    while (key != keys::kEnter) {
      key = console.ReadKey();
      // At every poll, before the key is acted on: a full-cell block.
      console.Locate(CellRow(state), CellColumn(state), 1, 0, 31);
      if (key == keys::kEsc) {
        return HumanMove::kAbandoned;
      }
      if (!key.empty()) {
        MoveCursor(state.cursor, key.back());
      }
    }
    if (state.board[state.cursor] == Mark::kEmpty) {
      return HumanMove::kMoved;
    }
  }
}

void PlaceMark(Console& console, GameState& state) {
  console.Locate(CellRow(state), CellColumn(state));
  console.SetColor(15, 1);
  console.WriteLine(std::string(1, static_cast<char>(state.current_player)));
  state.board[state.cursor] = state.current_player;
}

void GamePlay(Console& console, GameState& state) {
  ClearBoard(state.board);
  ConsoleRandom random(console);
  ShufflePairTable(state.os, random);
  DrawGameScreen(console);
  state.result_message = {};
  ShowScoresAndResult(console, state.result_message, state.scores.x, state.scores.o);
  state.row_origin = 3;
  state.column_origin = 16;
  state.cursor = {1, 1};
  state.current_player = Mark::kX;

  Outcome outcome = Outcome::kNoOutcome;
  for (state.move = 1; state.move <= kBoardSize * kBoardSize; ++state.move) {
    outcome = JudgePosition(state.board);
    if (outcome != Outcome::kNoOutcome) {
      state.result_message = OutcomeMessage(outcome);
      break;  // the side to move does not move
    }
    console.SetColor(15, 2);
    if (state.current_player == Mark::kX) {
      console.Locate(13, 4);
      console.WriteLine(kYourMove);
      if (ReadHumanMove(console, state) == HumanMove::kAbandoned) {
        return;  // no score, no result, no wait
      }
    } else {
      console.Locate(13, 5);
      console.WriteLine(kMyMove);
      const auto answer = ComputerReply(state.board, state.os, state.cursor);
      if (!answer) {
        throw ProgramEnd::Fault("no empty cell for the computer's answer");
      }
      state.cursor = *answer;
    }
    PlaceMark(console, state);
    state.current_player = Opponent(state.current_player);
  }

  ScoreGame(outcome, state.scores);
  ShowScoresAndResult(console, state.result_message, state.scores.x, state.scores.o);
  console.Locate(1, 1, 0, 0, 31);
  // Deliberately leaves the key queued: the title menu reads it first.
  console.WaitKey();
}

}  // namespace eir
