#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <vector>

#include "console/display/blink.h"
#include "console/display/cursor_shape.h"
#include "console/display/picture_change.h"

namespace eir {
namespace {

using std::chrono::milliseconds;

// Frame n of the 70 Hz display begins at n / 70 s.
Nanoseconds Frame(double n) {
  // The cast drops the fraction of a nanosecond, so a whole frame number can fall just short of
  // its boundary: 16 / 70 s becomes 228571428 ns. The tests therefore step slightly off the
  // boundaries or allow 1 ns.
  return std::chrono::duration_cast<Nanoseconds>(std::chrono::duration<double>(n / 70.0));
}

// Characters repeat every 32 frames, 16 shown and 16 hidden; the cursor repeats every 16, 8 and 8.
// Frame 1000.01 is 8.01 into its 32-frame cycle, so the characters show and the cursor does not.
TEST(Blink, PhasesFollowTheFrameCount) {
  const struct {
    double frame;
    bool text_shown;
    bool cursor_shown;
  } cases[] = {
      {0, true, true},      {7.99, true, true},     {8.01, true, false},    {15.99, true, false},
      {16.01, false, true}, {23.99, false, true},   {24.01, false, false},  {31.99, false, false},
      {32.01, true, true},  {1000.01, true, false}, {1008.01, false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BlinkPhasesAt(Frame(c.frame)), (BlinkPhases{c.text_shown, c.cursor_shown}))
        << "frame " << c.frame;
  }
  // About 229 ms each way for the characters, 114 ms for the cursor.
  EXPECT_TRUE(BlinkPhasesAt(milliseconds(228)).text_shown);
  EXPECT_FALSE(BlinkPhasesAt(milliseconds(229)).text_shown);
  EXPECT_TRUE(BlinkPhasesAt(milliseconds(114)).cursor_shown);
  EXPECT_FALSE(BlinkPhasesAt(milliseconds(115)).cursor_shown);
}

TEST(Blink, TheNextTurnIsTheFirstChangeOfANeededPhase) {
  // With nothing that blinks there is no turn to wake up for.
  EXPECT_FALSE(NextBlinkTurn(milliseconds(5), {}).has_value());
  const struct {
    double frame;
    BlinkNeeds needs;
    double next_turn_frame;
  } cases[] = {
      {0, {true, false}, 16},   {3, {true, false}, 16},     {16.001, {true, false}, 32},
      {0, {false, true}, 8},    {8.001, {false, true}, 16}, {9, {true, true}, 16},
      {31.5, {true, true}, 32}, {100, {true, false}, 112},
  };
  for (const auto& c : cases) {
    const Nanoseconds now = Frame(c.frame);
    const Nanoseconds turn = NextBlinkTurn(now, c.needs).value();
    // The turn must lie strictly after now, or a caller sleeping until it would wake at once and
    // gain nothing.
    EXPECT_GT(turn, now) << "frame " << c.frame;
    EXPECT_LE(turn - Frame(c.next_turn_frame), Nanoseconds{1}) << "frame " << c.frame;
    EXPECT_GE(turn - Frame(c.next_turn_frame), Nanoseconds{-1}) << "frame " << c.frame;
    // The needed phase turns there and not before.
    const auto needed = [&c](Nanoseconds at) {
      const BlinkPhases phases = BlinkPhasesAt(at);
      // Looking at the cursor alone is enough when both are needed: it turns every 8 frames, which
      // includes each 16-frame turn of the characters.
      return c.needs.cursor ? phases.cursor_shown : phases.text_shown;
    };
    EXPECT_EQ(needed(now), needed(turn - Nanoseconds{1})) << "frame " << c.frame;
    EXPECT_NE(needed(turn - Nanoseconds{1}), needed(turn)) << "frame " << c.frame;
  }
}

TEST(CursorShape, ShapesCoverTheScanLinesSetByLocate) {
  const struct {
    bool visible;
    int start;
    int stop;
    std::optional<CursorLines> lines;
  } cases[] = {
      {false, 0, 31, std::nullopt},
      {true, 0, 31, CursorLines{0, 15}},  // the game's block cursor
      {true, 0, 15, CursorLines{0, 15}},
      {true, 6, 7, CursorLines{6, 7}},
      {true, 14, 15, CursorLines{14, 15}},
      {true, 0, 0, CursorLines{0, 0}},
      {true, 15, 31, CursorLines{15, 15}},
      {true, 16, 31, std::nullopt},  // starts below the cell
      {true, 7, 6, std::nullopt},    // start after stop: the adapter draws none
  };
  for (const auto& c : cases) {
    Cursor cursor;
    cursor.visible = c.visible;
    cursor.start_line = c.start;
    cursor.stop_line = c.stop;
    EXPECT_EQ(CursorLinesOf(cursor), c.lines) << c.visible << " " << c.start << ".." << c.stop;
  }
}

TEST(BlinkNeeds, FollowTheBlinkingCellsAndTheCursorInTheRowsShown) {
  Screen screen;
  EXPECT_FALSE(BlinkNeedsOf(screen).text);
  EXPECT_FALSE(BlinkNeedsOf(screen).cursor);
  // Adding 16 to the foreground sets blinking. Nothing but the attribute changes here, so the
  // attribute alone creates the need.
  screen.at(25, 40).attribute = Attribute::Of(16 + 7, 0);
  EXPECT_TRUE(BlinkNeedsOf(screen).text);
  screen.cursor = Cursor{1, 1, true, 0, 31};
  EXPECT_TRUE(BlinkNeedsOf(screen).cursor);
  screen.cursor.start_line = 20;  // below the cell: nothing to blink
  EXPECT_FALSE(BlinkNeedsOf(screen).cursor);
  // Only what a front end shows: a 24-row terminal has no row 25, and one
  // too small for the picture shows none of it.
  screen.cursor = Cursor{25, 1, true, 0, 31};
  // Both blinking things, the cell at (25, 40) and the cursor, are on row 25, outside the 24 rows
  // shown.
  EXPECT_EQ(BlinkNeedsOf(screen, 24), (BlinkNeeds{false, false}));
  EXPECT_EQ(BlinkNeedsOf(screen, 0), (BlinkNeeds{false, false}));
  screen.at(24, 1).attribute = Attribute::Of(16 + 7, 0);
  EXPECT_EQ(BlinkNeedsOf(screen, 24), (BlinkNeeds{true, false}));
}

// Column 41 is where the cursor waits after a write that fills the row; it has no cell of its own,
// so column 40 stands in.
TEST(CursorShape, ACursorJustPastTheEdgeShowsOnTheLastCell) {
  EXPECT_EQ(ShownColumn(Cursor{7, 41, true, 0, 31}), 40);
  EXPECT_EQ(ShownColumn(Cursor{7, 40, true, 0, 31}), 40);
  EXPECT_EQ(ShownColumn(Cursor{7, 1, true, 0, 31}), 1);
}

// The cells that both front ends draw again, and the quick look at a row
// that lets them skip it: it must never skip a row with such a cell.
TEST(PictureChange, DrawsTheChangedTheTurnedAndTheCursorsCellsOnly) {
  using Cells = std::vector<CursorCell>;
  Screen shown;
  shown.at(3, 5).attribute = Attribute::Of(16 + 7, 0);  // blinks
  Screen changed = shown;
  changed.at(9, 40).code = 'x';
  const struct {
    const Screen* wanted;
    BlinkPhases phases;
    CursorCell old_cursor;
    CursorCell cursor;
    bool cursor_changed;
    Cells drawn;
  } cases[] = {
      {&shown, {true, true}, {}, {}, false, {}},
      {&changed, {true, true}, {}, {}, false, {{9, 40}}},
      {&shown, {false, true}, {}, {}, false, {{3, 5}}},                // the text's blink turned
      {&shown, {true, false}, {7, 7}, {}, true, {{7, 7}}},             // the cursor's turned
      {&shown, {true, true}, {7, 7}, {8, 1}, true, {{7, 7}, {8, 1}}},  // moved
      {&shown, {true, true}, {7, 7}, {7, 7}, true, {{7, 7}}},          // another shape
      {&changed, {false, true}, {7, 7}, {7, 7}, false, {{3, 5}, {9, 40}}},
  };
  for (const auto& c : cases) {
    const PictureChange change({shown, {true, true}, c.old_cursor}, {*c.wanted, c.phases, c.cursor},
                               c.cursor_changed);
    Cells drawn;
    for (int row = 1; row <= kScreenRows; ++row) {
      bool any = false;
      for (int column = 1; column <= kScreenColumns; ++column) {
        if (change.At(row, column)) {
          drawn.push_back({row, column});
          any = true;
        }
      }
      EXPECT_EQ(change.InRow(row), any) << "row " << row;
    }
    EXPECT_EQ(drawn, c.drawn);
  }
  const PictureChange whole = PictureChange::Whole();
  EXPECT_TRUE(whole.InRow(25) && whole.At(25, 40) && whole.At(1, 1));
}

}  // namespace
}  // namespace eir
