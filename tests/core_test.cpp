/*
 * Checks the rules of the 8 x 8 game apart from its screens: the table that pairs the cells, the
 * judging of a position and the computer's answer. The pairing tests come first because the rest
 * leans on them: if every line holds both cells of one pair, a computer that answers on the
 * partner cell blocks every line. KeepsPairing states that property and is asked again after each
 * shuffle. The final test joins all the parts in whole games, with a headless console supplying
 * the clock that seeds the shuffles.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "console/console.h"
#include "core/board.h"
#include "core/evaluation.h"
#include "core/lines.h"
#include "core/pair_table.h"
#include "core/reply.h"
#include "play/console_random.h"
#include "support/headless.h"
#include "support/screen_dump.h"
#include "text/cp866.h"

namespace eir {
namespace {

std::string RowOf(const PairTable& os, int row) {
  std::string labels;
  for (int column = 1; column <= kBoardSize; ++column) {
    labels += os(row, column);
  }
  return labels;
}

// Works on a copy, since the steps change the table in place and each call must start from the
// initial one.
PairTable Shuffled(int steps) {
  PairTable os = kInitialPairTable;
  ApplyShuffleSteps(os, steps);
  return os;
}

// Every label on exactly two cells, every line holding exactly one whole pair.
::testing::AssertionResult KeepsPairing(const PairTable& os) {
  std::map<char, int> count;
  for (int r = 1; r <= kBoardSize; ++r) {
    for (int c = 1; c <= kBoardSize; ++c) {
      ++count[os(r, c)];
    }
  }
  // 32 labels on two cells each account for all 64 cells, so the partner of a cell is always
  // unique.
  if (count.size() != 32) {
    return ::testing::AssertionFailure() << count.size() << " labels";
  }
  for (const auto& [label, cells] : count) {
    if (cells != 2) {
      return ::testing::AssertionFailure() << label << " on " << cells << " cells";
    }
  }
  for (std::size_t i = 0; i < kLines.size(); ++i) {
    std::map<char, int> in_line;
    for (const BoardCell cell : kLines[i]) {
      ++in_line[os[cell]];
    }
    // No label is on more than two cells by now, so a count of 2 in a line means that both
    // partners lie in it.
    int whole_pairs = 0;
    for (const auto& [label, cells] : in_line) {
      whole_pairs += cells == 2 ? 1 : 0;
    }
    if (whole_pairs != 1) {
      return ::testing::AssertionFailure() << "line " << i << " holds " << whole_pairs << " pairs";
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(PairTable, InitialTableHasTheWholePairOfEachLine) {
  EXPECT_TRUE(KeepsPairing(kInitialPairTable));
  // One label for each of the 18 lines, in the order of kLines. The other 14 of the 32 pairs share
  // no line, such as the pair of (1,1) and (8,2).
  const std::string expected =
      "tuyvlmgi"
      "ckndqw56"
      "o2";
  std::string found;
  for (const Line& line : kLines) {
    std::map<char, int> in_line;
    for (const BoardCell cell : line) {
      ++in_line[kInitialPairTable[cell]];
    }
    for (const auto& [label, cells] : in_line) {
      if (cells == 2) {
        found += label;
      }
    }
  }
  EXPECT_EQ(found, expected);
}

TEST(PairTable, ShuffleStepsFromTheInitialTable) {
  EXPECT_EQ(Shuffled(0), kInitialPairTable);
  EXPECT_EQ(RowOf(Shuffled(1), 1), "iasrxw5i");
  EXPECT_EQ(RowOf(Shuffled(1), 8), "aknttx12");
  EXPECT_EQ(RowOf(Shuffled(2), 1), "igfeccba");
  EXPECT_EQ(RowOf(Shuffled(2), 8), "ig346612");
  EXPECT_EQ(Shuffled(8), kInitialPairTable);  // four quarter turns
  EXPECT_EQ(Shuffled(9), Shuffled(1));
  EXPECT_EQ(Shuffled(10), Shuffled(2));
  for (int steps = 0; steps <= 10; ++steps) {
    EXPECT_TRUE(KeepsPairing(Shuffled(steps))) << steps;
  }
}

// The draw is scaled by ten and rounded: 0.15 gives 1.5 and goes up to 2, while 0.25 gives 2.5 and
// goes down to 2. The result runs from 0 to 10, eleven values, with 0 and 10 each getting only
// half the share of the others.
TEST(PairTable, StepCountRoundsHalvesToEven) {
  const struct {
    double u;
    int steps;
  } cases[] = {{0.0, 0},  {0.049, 0}, {0.05, 0}, {0.051, 1}, {0.15, 2},  {0.25, 2},
               {0.35, 4}, {0.45, 4},  {0.55, 6}, {0.949, 9}, {0.95, 10}, {0.9999, 10}};
  for (const auto& c : cases) {
    EXPECT_EQ(ShuffleStepCount(c.u), c.steps) << c.u;
  }
}

TEST(PairTable, ShufflesOfSuccessiveGamesComposeAndKeepThePairing) {
  HeadlessBackend backend;
  Console console(backend.io(), backend.speaker(), backend.clock());
  ConsoleRandom random(console);
  PairTable os;
  LoadPairTable(os);
  EXPECT_EQ(os, kInitialPairTable);
  for (int game = 0; game < 200; ++game) {
    const PairTable before = os;
    backend.SetTimeOfDay(1000.0 + game * 7.31);
    // The same draw that the shuffle will make.
    console.Randomize(console.ClockSeconds());
    // Drawing here does not disturb the shuffle, which seeds again from the clock. The headless
    // clock stands still between the two, so the same seed yields the same draw.
    const int steps = ShuffleStepCount(console.Random());
    ShufflePairTable(os, random);
    PairTable expected = before;  // from the table as the last game left it
    ApplyShuffleSteps(expected, steps);
    ASSERT_EQ(os, expected) << game;
    ASSERT_TRUE(KeepsPairing(os)) << game;
  }
}

// Opposite corners are marked first, so that a loop stopping short of either end of 1..8 would be
// noticed.
TEST(Board, ClearBoardEmptiesEveryCell) {
  Board board;
  board(1, 1) = Mark::kX;
  board(8, 8) = Mark::kO;
  ClearBoard(board);
  for (int r = 1; r <= kBoardSize; ++r) {
    for (int c = 1; c <= kBoardSize; ++c) {
      EXPECT_EQ(board(r, c), Mark::kEmpty);
    }
  }
}

// A board from eight strings of marks, row 1 first.
Board BoardOf(const std::array<const char*, 8>& rows) {
  Board board;
  for (int r = 1; r <= kBoardSize; ++r) {
    for (int c = 1; c <= kBoardSize; ++c) {
      // The cast relies on the values of Mark being the characters themselves: 'X', 'O' and a
      // blank. Each string needs all eight characters, trailing blanks included, and the indices
      // shift from 1-based cells to 0-based text.
      board(r, c) = static_cast<Mark>(rows[static_cast<std::size_t>(r - 1)][c - 1]);
    }
  }
  return board;
}

// The counters are added to and never reset, so a caller must zero them before each line it
// counts.
TEST(Evaluation, CountMarksCountsOwnThenOpponentAndNothingElse) {
  int own = 0;
  int opponent = 0;
  CountMarks(own, opponent, Mark::kX, Mark::kO, Mark::kX);
  CountMarks(own, opponent, Mark::kX, Mark::kO, Mark::kO);
  CountMarks(own, opponent, Mark::kX, Mark::kO, Mark::kEmpty);
  EXPECT_EQ(own, 1);
  EXPECT_EQ(opponent, 1);
}

// A side's value is the largest number of its marks in a line free of the opponent's, and -1 when
// no such line is left. An untouched line counts as 0, so 0 and -1 mean different things: on the
// empty board everything is still open.
TEST(Evaluation, SideValuesAndOutcomes) {
  const struct {
    const char* name;
    std::array<const char*, 8> rows;
    int x_value;
    int o_value;
    Outcome outcome;
  } cases[] = {
      {"empty board",
       {"        ", "        ", "        ", "        ", "        ", "        ", "        ",
        "        "},
       0,
       0,
       Outcome::kNoOutcome},
      {"seven X and a blank in a row",
       {"XXXX XXX", "        ", "        ", "        ", "        ", "        ", "        ",
        "        "},
       7,
       0,
       Outcome::kNoOutcome},
      {"X fills a row while O fills another",
       {"XXXXXXXX", "OOOOOOOO", "        ", "        ", "        ", "        ", "        ",
        "        "},
       8,
       8,
       Outcome::kXWins},
      {"X fills a row while O has no open line",
       {"XXXXXXXX", "XO      ", "X O     ", "X       ", "X       ", "X       ", "X       ",
        "X       "},
       8,
       -1,
       Outcome::kXWins},
      {"O fills the anti-diagonal",
       {"       O", "      O ", "     O  ", "    O   ", "   O    ", "  O     ", " O      ",
        "O       "},
       0,
       8,
       Outcome::kOWins},
      {"every line has both marks, blanks left",
       {"XO     X", "OX      ", "  XO    ", "  OX    ", "    XO  ", "    OX  ", "      OX",
        "O     XO"},
       -1,
       -1,
       Outcome::kDraw},
      {"every line holds an O, one line still open to O",
       {"O      O", " O      ", "  O     ", "   O    ", "    O   ", "     O  ", "      O ",
        "O       "},
       -1,
       7,
       Outcome::kXMated},
      {"every line holds an X, X still has an open line",
       {"X      X", " X      ", "  X     ", "   X    ", "    X   ", "     X  ", "      X ",
        "X       "},
       7,
       -1,
       Outcome::kOMated},
  };
  for (const auto& c : cases) {
    const Board board = BoardOf(c.rows);
    const int x_value = EvaluateSide(board, Mark::kX, Mark::kO);
    const int o_value = EvaluateSide(board, Mark::kO, Mark::kX);
    EXPECT_EQ(x_value, c.x_value) << c.name;
    EXPECT_EQ(o_value, c.o_value) << c.name;
    EXPECT_EQ(ClassifyOutcome(x_value, o_value), c.outcome) << c.name;
    EXPECT_EQ(JudgePosition(board), c.outcome) << c.name;
  }
}

// A full line is looked for before a closed side, and X before O: (8, -1) is a win for X although
// O has no open line. A mate needs exactly one side at -1; both at -1 make a draw.
TEST(Evaluation, ClassificationOrder) {
  EXPECT_EQ(ClassifyOutcome(8, 8), Outcome::kXWins);
  EXPECT_EQ(ClassifyOutcome(8, -1), Outcome::kXWins);
  EXPECT_EQ(ClassifyOutcome(-1, 8), Outcome::kOWins);
  EXPECT_EQ(ClassifyOutcome(-1, -1), Outcome::kDraw);
  EXPECT_EQ(ClassifyOutcome(-1, 0), Outcome::kXMated);
  EXPECT_EQ(ClassifyOutcome(0, -1), Outcome::kOMated);
  EXPECT_EQ(ClassifyOutcome(7, 7), Outcome::kNoOutcome);
}

TEST(Evaluation, MessagesAreTheFixedTwelveCharacterTexts) {
  EXPECT_EQ(OutcomeMessage(Outcome::kNoOutcome), "");
  EXPECT_EQ(Cp866ToUtf8(OutcomeMessage(Outcome::kXWins)), " ПОБЕДА X ! ");
  EXPECT_EQ(Cp866ToUtf8(OutcomeMessage(Outcome::kOWins)), " ПОБЕДА O ! ");
  EXPECT_EQ(Cp866ToUtf8(OutcomeMessage(Outcome::kDraw)), "   НИЧЬЯ .  ");
  EXPECT_EQ(Cp866ToUtf8(OutcomeMessage(Outcome::kXMated)), " МАТ Х-ку ! ");
  EXPECT_EQ(Cp866ToUtf8(OutcomeMessage(Outcome::kOMated)), " МАТ О-ку ! ");
  // Latin and Cyrillic letters look alike in the texts above, so the bytes are pinned here. Code
  // page 866 has one byte per character, which makes the index the character's position.
  EXPECT_EQ(OutcomeMessage(Outcome::kXWins)[8], 'X');      // Latin
  EXPECT_EQ(OutcomeMessage(Outcome::kOMated)[5], '\x8E');  // Cyrillic О
  EXPECT_EQ(OutcomeMessage(Outcome::kXMated)[5], '\x95');  // Cyrillic Х
}

TEST(Reply, TheComputerTakesThePartnerCell) {
  const struct {
    BoardCell x_move;
    BoardCell answer;
  } cases[] = {
      {{1, 1}, {8, 2}}, {{4, 4}, {3, 3}}, {{1, 8}, {2, 7}}, {{1, 4}, {1, 5}}, {{1, 5}, {1, 4}}};
  for (const auto& c : cases) {
    Board board;
    ClearBoard(board);
    board[c.x_move] = Mark::kX;
    EXPECT_EQ(ComputerReply(board, kInitialPairTable, c.x_move), c.answer)
        << c.x_move.row << "," << c.x_move.column;
  }
}

TEST(Reply, WithoutAnEmptyPartnerTheAnswerIsStillAnEmptyCell) {
  Board board;
  ClearBoard(board);
  board(1, 1) = Mark::kX;
  board(8, 2) = Mark::kO;  // the partner is taken already
  board(1, 2) = Mark::kO;
  // The search for a substitute goes along the row: (1,1) and (1,2) are taken, so it stops at
  // (1,3) and not at (2,1).
  EXPECT_EQ(ComputerReply(board, kInitialPairTable, {1, 1}), (BoardCell{1, 3}));
  for (int r = 1; r <= kBoardSize; ++r) {
    for (int c = 1; c <= kBoardSize; ++c) {
      board(r, c) = Mark::kX;
    }
  }
  EXPECT_EQ(ComputerReply(board, kInitialPairTable, {1, 1}), std::nullopt);
}

// X plays random legal moves against the pairing answer: X never fills a
// line and every game ends in a mate within 64 moves.
TEST(Reply, RandomGamesAlwaysEndInAMate) {
  // A fixed seed makes X's moves the same on every run, so a failing game can be repeated.
  std::mt19937 random(20261220);
  HeadlessBackend backend;
  Console console(backend.io(), backend.speaker(), backend.clock());
  ConsoleRandom shuffle_random(console);
  PairTable os;
  LoadPairTable(os);
  std::map<Outcome, int> seen;
  for (int game = 0; game < 2000; ++game) {
    Board board;
    ClearBoard(board);
    backend.SetTimeOfDay(game * 0.37);
    // The table carries over from game to game, so the pairing has to survive a long chain of
    // shuffles, not just one.
    ShufflePairTable(os, shuffle_random);
    ASSERT_TRUE(KeepsPairing(os));
    Outcome outcome = Outcome::kNoOutcome;
    BoardCell last_x_move;
    int move = 1;
    for (; move <= 64; ++move) {
      // Judged before each move, so the effect of a move is seen on the next pass. X makes move 63
      // at the latest; by then every pair, and so every line, has an X, and O is closed out when
      // move 64 begins.
      outcome = JudgePosition(board);
      if (outcome != Outcome::kNoOutcome) {
        break;
      }
      if (move % 2 == 1) {
        do {
          // Braces evaluate left to right, so the row is always drawn before the column. Occupied
          // cells are drawn again; this ends because at least two cells are empty whenever X is to
          // move.
          last_x_move = {static_cast<int>(random() % 8) + 1, static_cast<int>(random() % 8) + 1};
        } while (board[last_x_move] != Mark::kEmpty);
        board[last_x_move] = Mark::kX;
      } else {
        const auto answer = ComputerReply(board, os, last_x_move);
        ASSERT_TRUE(answer.has_value());
        // Pairs are filled together, so before X moves each pair is either wholly empty or wholly
        // taken. The partner is therefore still free, and the substitute search is never needed.
        ASSERT_EQ(os[*answer], os[last_x_move]);  // always the partner
        ASSERT_EQ(board[*answer], Mark::kEmpty);
        board[*answer] = Mark::kO;
      }
      ASSERT_LT(EvaluateSide(board, Mark::kX, Mark::kO), 8);
      // O cannot fill a line either, since X holds one cell of every completed pair.
      ASSERT_LT(EvaluateSide(board, Mark::kO, Mark::kX), 8);
    }
    // A draw cannot come up: a mark closes lines only to the other side, so one move never brings
    // both values to -1 at once, and the first to get there is reported as a mate.
    ASSERT_TRUE(outcome == Outcome::kOMated || outcome == Outcome::kXMated)
        << "game " << game << " ended " << static_cast<int>(outcome) << " at move " << move;
    ++seen[outcome];
  }
  // Both kinds of mate must occur, or the games would have exercised only one branch of the
  // outcome.
  EXPECT_GT(seen[Outcome::kOMated], 0);
  EXPECT_GT(seen[Outcome::kXMated], 0);
}

}  // namespace
}  // namespace eir
