/*
 * Plays the whole program on a headless console and checks what a user would see and hear:
 * characters, colours, cursor, tones and exit status. A test queues keys, or installs a player
 * that reads the board off the screen and queues moves, then calls RunToEnd; when the script runs
 * out, the last screen stays in place for the checks. ProgramTest inherits Runner, which holds
 * backend, console and results. GamePlayTest calls GamePlay directly on a state of its own.
 */
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/ending.h"
#include "console/run_program.h"
#include "core/pair_table.h"
#include "play/game_play.h"
#include "play/game_state.h"
#include "play/program_cycle.h"
#include "support/headless.h"
#include "support/screen_test_support.h"

namespace eir {
namespace {

using testing::Characters;
using testing::Colours;
using testing::Glyphs;
using testing::Golden;
using Arrival = HeadlessBackend::Arrival;

struct Result {
  std::string message;  // UTF-8
  int x_marks = 0;
  int o_marks = 0;
  std::string x_score;
  std::string o_score;
};

// Runs the program on the headless backend. A player can look at the
// screen as a person would and type the next move.
struct Runner {
  // The exit status, or nothing when the script ran out first.
  std::optional<int> RunToEnd() {
    try {
      return RunProgram(console, [this] { ProgramCycle(console); });
    } catch (const ScriptExhausted&) {
      return std::nullopt;
    }
  }

  const Cursor& cursor() const { return console.screen().cursor; }
  // The block cursor on a cell position: the human's turn.
  bool WaitingForAMove() const {
    // Cells stand on every second row and column: (1, 1) at screen (5, 18), (8, 8) at (19, 32),
    // hence the odd row and the even column from 18 to 32.
    return cursor().visible && cursor().start_line == 0 && cursor().row % 2 == 1 &&
           cursor().column % 2 == 0 && cursor().column >= 18 && cursor().column <= 32;
  }
  bool ResultShown() const { return console.screen().at(12, 2).code == 219; }
  // Inverse of the mapping in MarkAt: screen (7, 22) gives ((7 - 3) / 2, (22 - 16) / 2), cell (2,
  // 3).
  BoardCell CursorCell() const { return {(cursor().row - 3) / 2, (cursor().column - 16) / 2}; }
  char MarkAt(int row, int column) const {
    return static_cast<char>(console.screen().at(2 * row + 3, 2 * column + 16).code);
  }
  int CountMarks(char mark) const {
    int count = 0;
    for (int r = 1; r <= 8; ++r) {
      for (int c = 1; c <= 8; ++c) {
        count += MarkAt(r, c) == mark ? 1 : 0;
      }
    }
    return count;
  }

  // Only queues the keys; `at` tracks where the cursor will be once they are read. From (1, 1) to
  // (3, 2) that is Down, Down, Right, Enter. The cursor must stand on a cell at the call, since
  // the path starts from CursorCell.
  void TypeMoveTo(BoardCell target) {
    BoardCell at = CursorCell();
    for (; at.row < target.row; ++at.row)
      backend.Press(keys::kDown);
    for (; at.row > target.row; --at.row)
      backend.Press(keys::kUp);
    for (; at.column < target.column; ++at.column)
      backend.Press(keys::kRight);
    for (; at.column > target.column; --at.column)
      backend.Press(keys::kLeft);
    backend.Press(keys::kEnter);
  }

  // Plays random legal moves; after each result reads it off the screen
  // and, until `games` results are in, presses Enter for the next game.
  void PlayRandomly(unsigned seed, int games) {
    random_.seed(seed);
    backend.SetPlayer([this, games] {
      if (WaitingForAMove()) {
        std::vector<BoardCell> empty;
        for (int r = 1; r <= 8; ++r) {
          for (int c = 1; c <= 8; ++c) {
            if (MarkAt(r, c) == ' ')
              empty.push_back({r, c});
          }
        }
        TypeMoveTo(empty[random_() % empty.size()]);
      } else if (ResultShown() && !cursor().visible &&
                 results_.size() < static_cast<std::size_t>(games) &&
                 console.type_ahead().empty()) {
        // With a key still in the type-ahead this branch is skipped, so an Enter not yet read does
        // not record the same result again.
        results_.push_back({Glyphs(console, 12, 4, 15), CountMarks('X'), CountMarks('O'),
                            Glyphs(console, 5, 8, 14), Glyphs(console, 7, 8, 14)});
        if (results_.size() < static_cast<std::size_t>(games)) {
          backend.Press(keys::kEnter);
        }
      }
    });
  }

  std::vector<int> Frequencies() const {
    std::vector<int> frequencies;
    for (const PlayedTone& tone : backend.tones())
      frequencies.push_back(tone.frequency_hz);
    return frequencies;
  }

  void Press(std::initializer_list<std::string> keys) {
    for (const std::string& key : keys)
      backend.Press(key);
  }

  // Must be declared before console, which is built from its parts and destroyed before it.
  HeadlessBackend backend;
  Console console{backend.io(), backend.speaker(), backend.clock()};
  std::mt19937 random_;
  std::vector<Result> results_;
};

class ProgramTest : public ::testing::Test, public Runner {};

TEST_F(ProgramTest, FirstGameStartsWithScoresZeroAndTheCursorOnCellOneOne) {
  Press({keys::kEnter});
  EXPECT_EQ(RunToEnd(), std::nullopt);
  EXPECT_EQ(Characters(console), Golden("game_screen.chars"));
  EXPECT_EQ(Colours(console), Golden("game_screen.colours"));
  EXPECT_EQ(cursor(), (Cursor{5, 18, true, 0, 31}));
  EXPECT_EQ(Frequencies(), (std::vector<int>{80}));
  EXPECT_EQ(backend.tones()[0].duration, kClockTick * 2);
}

TEST_F(ProgramTest, AWholeGameEndsInAMateAndEnterStartsTheNextAtOnce) {
  Press({keys::kEnter});
  PlayRandomly(7, 2);
  EXPECT_EQ(RunToEnd(), std::nullopt);
  ASSERT_EQ(results_.size(), 2U);
  // Each game sounds 80 Hz at its start and 150 Hz at its result.
  EXPECT_EQ(Frequencies(), (std::vector<int>{80, 150, 80, 150}));
  for (const Result& result : results_) {
    EXPECT_TRUE(result.message == " МАТ О-ку ! " || result.message == " МАТ Х-ку ! ")
        << result.message;
  }
  // The scores count across games.
  const Result& last = results_.back();
  const int total = std::stoi(last.x_score) + std::stoi(last.o_score);
  EXPECT_EQ(total, 2);
  EXPECT_EQ(cursor().row, 1);
  EXPECT_EQ(cursor().column, 1);
  EXPECT_FALSE(cursor().visible);
}

TEST_F(ProgramTest, BothKindsOfMate) {
  bool o_mated_seen = false;
  bool x_mated_seen = false;
  for (unsigned seed = 1; seed <= 40 && !(o_mated_seen && x_mated_seen); ++seed) {
    Runner run;  // each seed a fresh program run
    run.Press({keys::kEnter});
    run.PlayRandomly(seed, 1);
    EXPECT_EQ(run.RunToEnd(), std::nullopt);
    ASSERT_EQ(run.results_.size(), 1U);
    const Result& result = run.results_[0];
    if (result.message == " МАТ О-ку ! ") {
      // Found right after the human's move, before the computer answers.
      o_mated_seen = true;
      // X moves first, so after the human's third move, say, there are 3 X and 2 O.
      EXPECT_EQ(result.x_marks, result.o_marks + 1);
      EXPECT_EQ(result.x_score.substr(0, 3), " 1 ");
      EXPECT_EQ(result.o_score.substr(0, 3), " 0 ");
    } else {
      // Found right after the computer's answer, before the human is asked.
      ASSERT_EQ(result.message, " МАТ Х-ку ! ");
      x_mated_seen = true;
      EXPECT_EQ(result.x_marks, result.o_marks);
      EXPECT_EQ(result.o_score.substr(0, 3), " 1 ");
    }
  }
  EXPECT_TRUE(o_mated_seen);
  EXPECT_TRUE(x_mated_seen);
}

TEST_F(ProgramTest, EscAtTheFirstMoveShowsTheTitleMenuAtOnce) {
  Press({keys::kEnter, keys::kEsc});
  EXPECT_EQ(RunToEnd(), std::nullopt);
  EXPECT_EQ(Characters(console), Golden("title_screen.chars"));
  EXPECT_EQ(Colours(console), Golden("title_screen.colours"));
  EXPECT_EQ(Frequencies(), (std::vector<int>{80}));  // no result tone
}

TEST_F(ProgramTest, EnterOnATakenCellIsIgnored) {
  Press({keys::kEnter, keys::kEnter});  // play, then X on (1, 1)
  Press({keys::kEnter});                // the cursor now stands on the computer's O
  // Seven steps each way reach (1, 1) from any cell of the 8 x 8 board; steps beyond the edge
  // change nothing.
  for (int i = 0; i < 7; ++i)
    Press({keys::kUp, keys::kLeft});
  Press({keys::kEnter});  // back on (1, 1), which holds X
  EXPECT_EQ(RunToEnd(), std::nullopt);
  EXPECT_EQ(CountMarks('X'), 1);
  EXPECT_EQ(CountMarks('O'), 1);
  EXPECT_EQ(MarkAt(1, 1), 'X');
  EXPECT_EQ(Glyphs(console, 13, 4, 12), " ВАШ ХОД ");
  EXPECT_EQ(cursor(), (Cursor{5, 18, true, 0, 31}));
}

TEST_F(ProgramTest, AfterTheAnswerTheCursorStandsOnTheComputersO) {
  Press({keys::kEnter, keys::kEnter});
  EXPECT_EQ(RunToEnd(), std::nullopt);
  EXPECT_EQ(console.screen().at(cursor().row, cursor().column).code, 'O');
  EXPECT_EQ(console.screen().at(cursor().row, cursor().column).attribute, Attribute::Of(15, 1));
}

// A cursor key is a zero character followed by H, P, K or M, and the game looks only at the last
// one, so a typed P moves down and M moves right. P, M, M from (5, 18) ends at row 5 + 2 = 7,
// column 18 + 2 * 2 = 22.
TEST_F(ProgramTest, CursorKeysStopAtTheEdgesAndOnlyTheLastCharacterCounts) {
  const std::string kF1 = keys::Extended(';');
  const struct {
    std::vector<std::string> keys;
    int row;
    int column;
  } cases[] = {
      {{keys::kUp, keys::kLeft}, 5, 18},
      {std::vector<std::string>(9, keys::kDown), 19, 18},
      {std::vector<std::string>(9, keys::kRight), 5, 32},
      {{"P", "M", "M"}, 7, 22},  // typed capitals act as cursor keys
      {{"P", "P", "H", "K"}, 7, 18},
      {{"h", "p", "k", "m", "x", kF1, keys::Extended('G')}, 5, 18},  // small letters do nothing
  };
  for (const auto& c : cases) {
    Runner run;
    run.Press({keys::kEnter});
    for (const std::string& key : c.keys)
      run.backend.Press(key);
    EXPECT_EQ(run.RunToEnd(), std::nullopt);
    EXPECT_EQ(run.cursor().row, c.row) << c.keys.size();
    EXPECT_EQ(run.cursor().column, c.column) << c.keys.size();
  }
}

// The last Down does two things: it ends the wait on the information screen, and it stays queued,
// so the menu reads it and moves the marker from item 2 to item 3.
TEST_F(ProgramTest, DownLeftQueuedByTheInformationScreenMovesTheMarker) {
  Press({keys::kDown, keys::kEnter, keys::kDown});
  EXPECT_EQ(RunToEnd(), std::nullopt);
  std::vector<int> expected = {40, 50};
  expected.insert(expected.end(), 16, 40);
  expected.push_back(40);
  EXPECT_EQ(Frequencies(), expected);
  EXPECT_EQ(Glyphs(console, 17, 13, 15), "◄♦►");
  EXPECT_EQ(Glyphs(console, 15, 13, 15), "   ");
  EXPECT_EQ(Glyphs(console, 13, 13, 15), "   ");
}

TEST_F(ProgramTest, KeysTypedWhileTheRulesUnrollAreReadByTheMenuInOrder) {
  Press({keys::kDown, keys::kEnter});
  // These two arrive while the program waits on a tone of the unrolling, so they are already
  // queued when the last Down comes.
  backend.Press(keys::kUp, Arrival::kNextToneWait);
  backend.Press("x", Arrival::kNextToneWait);
  backend.Press(keys::kDown);  // ends the wait, read last
  EXPECT_EQ(RunToEnd(), std::nullopt);
  std::vector<int> expected = {40, 50};
  expected.insert(expected.end(), 16, 40);
  expected.insert(expected.end(), {40, 40});  // Up to item 1, Down to item 2
  EXPECT_EQ(Frequencies(), expected);
  EXPECT_EQ(Glyphs(console, 15, 13, 15), "◄♦►");
  EXPECT_EQ(Glyphs(console, 13, 13, 15), "   ");
}

// The Enter that ends the wait is then read by the menu, whose marker still stands on item 2, so
// the 50 Hz and the 16 tones sound a second time.
TEST_F(ProgramTest, EnterAfterTheRulesShowsThemAgain) {
  Press({keys::kDown, keys::kEnter, keys::kEnter});
  EXPECT_EQ(RunToEnd(), std::nullopt);
  std::vector<int> expected = {40, 50};
  expected.insert(expected.end(), 16, 40);
  expected.push_back(50);
  expected.insert(expected.end(), 16, 40);
  EXPECT_EQ(Frequencies(), expected);
  EXPECT_EQ(Characters(console), Golden("info_screen.chars"));
}

TEST_F(ProgramTest, MenuEdgesAndOtherKeysChangeNothing) {
  Press({keys::kUp, keys::kLeft, keys::kEsc, "h", "7", keys::kDown, keys::kDown, keys::kDown, "P"});
  EXPECT_EQ(RunToEnd(), std::nullopt);
  // Only the two Downs that move the marker sound. Up on the first item, and the third Down and
  // the P on the last, are silent.
  EXPECT_EQ(Frequencies(), (std::vector<int>{40, 40}));
  EXPECT_EQ(Glyphs(console, 17, 13, 15), "◄♦►");
}

TEST_F(ProgramTest, TheExitItemSaysFarewellAndEndsWithStatusZero) {
  Press({keys::kDown, "P", keys::kEnter});
  EXPECT_EQ(RunToEnd(), 0);
  // Two marker steps, then the farewell from index 2 on: 100, 100 and 60 Hz with a rest of 0 Hz
  // after each. Choosing this item sounds no 50 Hz.
  EXPECT_EQ(Frequencies(), (std::vector<int>{40, 40, 100, 0, 100, 0, 60, 0}));
  const auto& tones = backend.tones();
  for (std::size_t i = 3; i < tones.size(); ++i) {
    EXPECT_EQ(tones[i].start - tones[i - 1].start, kClockTick) << i;
  }
  EXPECT_EQ(console.color(), Attribute::Of(7, 0));
  // The end lets the last beep sound in full.
  ASSERT_EQ(backend.stops().size(), 1U);
  EXPECT_GE(backend.stops()[0], tones[6].start + tones[6].duration);
  EXPECT_EQ(backend.silences(), 0);
}

TEST_F(ProgramTest, CtrlBreakInTheMenuStopsAtTheNextTone) {
  // The break is pending before any key is read. Down would sound the marker's 40 Hz, but the
  // program stops there instead, so no tone is recorded; z answers the prompt to hit any key.
  backend.PressBreak();
  Press({keys::kDown, "z"});
  EXPECT_EQ(RunToEnd(), kExitBreak);
  EXPECT_TRUE(backend.tones().empty());
  // The menu left the cursor at (16, 1).
  EXPECT_EQ(Glyphs(console, 16, 1, 7), "*Break*");
  EXPECT_EQ(Glyphs(console, 17, 1, 31), "Hit any key to return to system");
}

// Game play on a state of the test's own.
class GamePlayTest : public ProgramTest {
 protected:
  GamePlayTest() {
    // GamePlay runs here without ProgramCycle, so the text mode and the pair table have to be set
    // up first.
    console.SetTextMode();
    LoadPairTable(state.os);
  }
  // The table as the shuffle at the current clock will leave it.
  PairTable ExpectedShuffle(const PairTable& before) {
    // A separate console draws the number, so the tested console's generator is not disturbed. The
    // seed is the tested backend's time, so call this after SetTimeOfDay and before GamePlay
    // changes the table.
    HeadlessBackend other;
    Console reference(other.io(), other.speaker(), other.clock());
    reference.Randomize(backend.clock().SecondsSinceMidnight());
    PairTable expected = before;
    ApplyShuffleSteps(expected, ShuffleStepCount(reference.Random()));
    return expected;
  }
  GameState state;
};

TEST_F(GamePlayTest, EscLeavesTheScoresAndTheNextGameIsClearedAndReshuffled) {
  state.scores = {3, 4};
  for (int game = 0; game < 5; ++game) {
    // A new time gives each game another seed: 100.0, 113.7, 127.4 and so on. The shuffles add up,
    // since each starts from the table the last game left.
    backend.SetTimeOfDay(100.0 + 13.7 * game);
    const PairTable expected = ExpectedShuffle(state.os);
    // Enter puts X on (1, 1) and the computer answers with one O, hence the two marks below; Esc
    // then leaves at the next move.
    backend.Press(keys::kEnter).Press(keys::kEsc);
    GamePlay(console, state);
    EXPECT_EQ(state.os, expected) << game;
    EXPECT_EQ(state.board(1, 1), Mark::kX);  // the marks stay until the next game
    int marks = 0;
    for (int r = 1; r <= 8; ++r) {
      for (int c = 1; c <= 8; ++c)
        marks += state.board(r, c) != Mark::kEmpty ? 1 : 0;
    }
    EXPECT_EQ(marks, 2) << game;  // cleared at the start of every game
    EXPECT_EQ(state.scores.x, 3);
    EXPECT_EQ(state.scores.o, 4);
  }
  // GamePlay sounds nothing in a game left by Esc; the 80 Hz at a game's start comes from outside
  // it.
  EXPECT_TRUE(backend.tones().empty());
}

TEST_F(GamePlayTest, ScoresWrapAtSixteenBits) {
  state.scores = {32767, 32767};
  PlayRandomly(3, 1);
  // Called outside RunToEnd, so the exception reaches the test instead of becoming nullopt.
  EXPECT_THROW(GamePlay(console, state), ScriptExhausted);  // waits after the result
  ASSERT_EQ(results_.size(), 1U);
  EXPECT_TRUE(state.scores.x == -32768 || state.scores.o == -32768);
  // The winner's 32767 + 1 wraps to -32768 and the loser keeps 32767, so the sum is -1.
  EXPECT_EQ(state.scores.x + state.scores.o, 32767 - 32768);
  const std::string wrapped = state.scores.x == -32768 ? results_[0].x_score : results_[0].o_score;
  EXPECT_EQ(wrapped, "-32768 ");
}

}  // namespace
}  // namespace eir
