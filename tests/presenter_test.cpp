// The terminal presenter: what it sends for each kind of change.
#include "console/terminal/presenter.h"

#include <gtest/gtest.h>

namespace eir {
namespace {

constexpr Attribute kBlueOnBlack = Attribute::Of(1, 0);
constexpr Attribute kBlinkingYellow = Attribute::Of(30, 1);
constexpr Attribute kWhiteOnBlue = Attribute::Of(15, 1);
// The first flag is the phase of blinking text, the second that of the cursor: {true, false} hides
// only the cursor, {false, true} only the blinking characters.
constexpr BlinkPhases kBothShown{true, true};

// The leading true marks the picture as known, so Diff may send only differences. A default
// TerminalPicture, used elsewhere in these tests, stands for a terminal of which nothing is known.
TerminalPicture Showing(const Screen& screen, const TerminalLayout& layout,
                        BlinkPhases phases = kBothShown) {
  return {true, layout, screen, phases};
}

// A fresh update for each case.
TerminalUpdate DiffOf(const TerminalPicture& shown, const Screen& wanted, BlinkPhases phases,
                      const TerminalLayout& layout) {
  // Diff fills an update that its caller owns. A new one for each call keeps the cases
  // independent, and gives the last test something to compare a reused update with.
  TerminalUpdate update;
  Diff(shown, wanted, phases, layout, update);
  return update;
}

TEST(Presenter, AnUnknownTerminalGetsEverythingAfterAClear) {
  const TerminalLayout layout = LayoutFor(40, 25);
  // Both screens are blank, yet all cells go out, since nothing is known of what the terminal
  // shows: 40 columns by 25 rows is 1000.
  const TerminalUpdate update = DiffOf(TerminalPicture{}, Screen{}, kBothShown, layout);
  EXPECT_TRUE(update.clear);
  EXPECT_EQ(update.cells.size(), 1000U);
}

TEST(Presenter, NothingChangedSendsNothing) {
  const TerminalLayout layout = LayoutFor(80, 25);
  Screen screen;
  screen.at(3, 4) = Cell{206, kBlueOnBlack};
  // A visible cursor is part of what is compared. It has the same place, scan lines and phase on
  // both sides, so it causes no repaint either.
  screen.cursor = Cursor{5, 18, true, 0, 31};
  EXPECT_TRUE(DiffOf(Showing(screen, layout), screen, kBothShown, layout).Empty());
}

TEST(Presenter, OneChangedCellIsOneCell) {
  const TerminalLayout layout = LayoutFor(42, 27);  // one spare column and row on each side
  const Screen before;
  Screen after = before;
  after.at(5, 18) = Cell{'X', kWhiteOnBlue};
  const TerminalUpdate update = DiffOf(Showing(before, layout), after, kBothShown, layout);
  EXPECT_FALSE(update.clear);
  ASSERT_EQ(update.cells.size(), 1U);
  // UpdateCell gives the row first, then the column, both from 0, while the screen counts from 1.
  // The margin of one makes up the difference here: row 1 + 5 - 1 = 5, column 1 + 18 - 1 = 18.
  EXPECT_EQ(update.cells[0], (UpdateCell{5, 18, U'X', kWhiteOnBlue}));
}

// The cursor is drawn as cells: a move repaints the cell it leaves and
// the one it reaches, both columns of each, in the colours of the cell.
TEST(Presenter, AMovedCursorRepaintsTheCellItLeavesAndTheCellItReaches) {
  const TerminalLayout layout = LayoutFor(80, 25);
  Screen before;
  before.at(5, 18) = Cell{' ', kWhiteOnBlue};
  before.at(5, 20) = Cell{'X', kWhiteOnBlue};
  before.cursor = Cursor{5, 18, true, 0, 31};
  Screen after = before;
  after.cursor.column = 20;
  const TerminalUpdate update = DiffOf(Showing(before, layout), after, kBothShown, layout);
  // At two terminal columns a cell, screen column 18 starts at (18 - 1) * 2 = 34 and column 20 at
  // 38, and row 5 is terminal row 4. The X is covered by the full block but its attribute stays.
  EXPECT_EQ(update.cells, (std::vector<UpdateCell>{{4, 34, U' ', kWhiteOnBlue},
                                                   {4, 35, U' ', kWhiteOnBlue},
                                                   {4, 38, U'█', kWhiteOnBlue},
                                                   {4, 39, U'█', kWhiteOnBlue}}));
  // Past the edge, it shows on the last cell.
  after.cursor.column = 41;
  const TerminalUpdate past = DiffOf(Showing(before, layout), after, kBothShown, layout);
  ASSERT_EQ(past.cells.size(), 4U);
  // Entries 0 and 1 restore the old cursor cell at column 18. Column 41 is held to 40, whose two
  // halves are terminal columns 78 and 79.
  EXPECT_EQ(past.cells[2].x, 78);
  EXPECT_EQ(past.cells[3].glyph, U'█');
}

TEST(Presenter, TheCursorBlinksByItsOwnPhaseAndHidesWithItsVisibility) {
  const TerminalLayout layout = LayoutFor(40, 25);
  Screen screen;
  screen.at(2, 3) = Cell{'O', kWhiteOnBlue};
  screen.cursor = Cursor{2, 3, true, 0, 31};
  // With the cursor's phase off, the character under it has to be sent again, because the terminal
  // still shows the block there.
  const TerminalUpdate off = DiffOf(Showing(screen, layout), screen, {true, false}, layout);
  EXPECT_EQ(off.cells, (std::vector<UpdateCell>{{1, 2, U'O', kWhiteOnBlue}}));
  const TerminalUpdate on =
      DiffOf(Showing(screen, layout, {true, false}), screen, kBothShown, layout);
  EXPECT_EQ(on.cells, (std::vector<UpdateCell>{{1, 2, U'█', kWhiteOnBlue}}));
  // A text blink turn alone leaves the cursor's cell as it is.
  EXPECT_TRUE(DiffOf(Showing(screen, layout), screen, {false, true}, layout).Empty());
  Screen hidden = screen;
  hidden.cursor.visible = false;
  // Hiding the cursor uncovers the same character as its off phase does, so both give the same
  // single cell.
  EXPECT_EQ(DiffOf(Showing(screen, layout), hidden, kBothShown, layout).cells, off.cells);
}

TEST(Presenter, TheCursorsScanLinesGiveTheNearestShape) {
  // The shape depends on both ends of the range: 0..7 and 0..5 both round to the upper half, while
  // the narrow 6..7 becomes an underline although it lies above the lower half. A last line of 31
  // gives the same block as 15.
  const struct {
    int first, last;
    CursorShape shape;
  } cases[] = {
      {0, 15, CursorShape::kBlock},      {0, 31, CursorShape::kBlock},
      {1, 14, CursorShape::kBlock},      {0, 7, CursorShape::kUpperHalf},
      {0, 5, CursorShape::kUpperHalf},   {8, 15, CursorShape::kLowerHalf},
      {9, 15, CursorShape::kLowerHalf},  {14, 15, CursorShape::kUnderline},
      {15, 15, CursorShape::kUnderline}, {6, 7, CursorShape::kUnderline},
  };
  for (const auto& c : cases) {
    const auto lines = CursorLinesOf(Cursor{1, 1, true, c.first, c.last});
    // The next line dereferences the result, so a case without lines must stop the test here.
    ASSERT_TRUE(lines) << c.first << ".." << c.last;
    EXPECT_EQ(CursorShapeOf(*lines), c.shape) << c.first << ".." << c.last;
  }
  // An underline keeps the cell's character; the halves cover it.
  const TerminalLayout layout = LayoutFor(80, 25);
  Screen screen;
  screen.at(1, 1) = Cell{206, kBlueOnBlack};
  screen.cursor = Cursor{1, 1, true, 14, 15};
  // An unknown terminal is sent the whole screen from the top left, so entries 0 and 1 are the two
  // halves of cell (1, 1). The trailing true asks for the underline, with the character kept.
  EXPECT_EQ(DiffOf(TerminalPicture{}, screen, kBothShown, layout).cells[0],
            (UpdateCell{0, 0, U'╬', kBlueOnBlack, true}));
  screen.cursor = Cursor{1, 1, true, 8, 15};
  // The right half shows the cursor too: without it, this entry would be the ═ that continues the
  // ╬.
  EXPECT_EQ(DiffOf(TerminalPicture{}, screen, kBothShown, layout).cells[1],
            (UpdateCell{0, 1, U'▄', kBlueOnBlack}));
}

TEST(Presenter, ADoubledCellSendsItsRightHalfToo) {
  const TerminalLayout layout = LayoutFor(80, 25);
  const Screen before;
  Screen after = before;
  after.at(1, 2) = Cell{206, kBlueOnBlack};  // ╬
  after.at(1, 3) = Cell{187, kBlueOnBlack};  // ╗
  const TerminalUpdate update = DiffOf(Showing(before, layout), after, kBothShown, layout);
  ASSERT_EQ(update.cells.size(), 4U);
  EXPECT_EQ(update.cells[0], (UpdateCell{0, 2, U'╬', kBlueOnBlack}));
  // The right half continues the line where the character has an arm to the right. ╬ has one and
  // gives ═; ╗ has none and gives a blank.
  EXPECT_EQ(update.cells[1], (UpdateCell{0, 3, U'═', kBlueOnBlack}));
  EXPECT_EQ(update.cells[2], (UpdateCell{0, 4, U'╗', kBlueOnBlack}));
  EXPECT_EQ(update.cells[3], (UpdateCell{0, 5, U' ', kBlueOnBlack}));
}

TEST(Presenter, ABlinkTurnRedrawsOnlyTheBlinkingCells) {
  const TerminalLayout layout = LayoutFor(40, 25);
  Screen screen;
  screen.at(13, 13) = Cell{17, kBlinkingYellow};  // ◄
  screen.at(13, 16) = Cell{'A', kWhiteOnBlue};
  const TerminalUpdate hidden = DiffOf(Showing(screen, layout), screen, {false, true}, layout);
  ASSERT_EQ(hidden.cells.size(), 1U);
  // The blank keeps the cell's own attribute, so its background does not change while the
  // character is hidden. The steady A is not sent.
  EXPECT_EQ(hidden.cells[0], (UpdateCell{12, 12, U' ', kBlinkingYellow}));
  const TerminalUpdate shown =
      DiffOf(Showing(screen, layout, {false, true}), screen, kBothShown, layout);
  ASSERT_EQ(shown.cells.size(), 1U);
  EXPECT_EQ(shown.cells[0].glyph, U'◄');
}

TEST(Presenter, AResizeRedrawsTheWholePictureInItsNewPlace) {
  const Screen screen;
  const TerminalUpdate update =
      DiffOf(Showing(screen, LayoutFor(40, 25)), screen, kBothShown, LayoutFor(90, 30));
  EXPECT_TRUE(update.clear);
  // The doubled picture is 80 by 25, which makes 2000 cells. In 90 by 30 it is centred: (90 - 80)
  // / 2 = 5 columns at the left, and 5 / 2 = 2 rows above, rounded down.
  ASSERT_EQ(update.cells.size(), 2000U);  // two terminal columns a cell
  EXPECT_EQ(update.cells[0].y, 2);
  EXPECT_EQ(update.cells[0].x, 5);
}

TEST(Presenter, ATwentyFourRowTerminalNeverShowsRow25) {
  Screen screen;
  screen.cursor = Cursor{25, 1, true, 0, 31};
  const TerminalUpdate update = DiffOf(TerminalPicture{}, screen, kBothShown, LayoutFor(40, 24));
  EXPECT_EQ(update.cells.size(), 960U);
  // Terminal rows count from 0, so 23 is the 24th. The cursor on row 25 adds no cell beyond the 40
  // * 24 that fit.
  EXPECT_EQ(update.cells.back().y, 23);
}

TEST(Presenter, ATooSmallTerminalShowsTheNoticeOnce) {
  const TerminalLayout small = LayoutFor(30, 20);
  const TerminalUpdate first = DiffOf(TerminalPicture{}, Screen{}, kBothShown, small);
  EXPECT_TRUE(first.notice);
  EXPECT_TRUE(first.cells.empty());
  Screen changed;
  changed.at(1, 1).code = 'x';
  changed.cursor.visible = true;
  // The notice does not depend on the screen, so a changed cell, a cursor and both blink phases
  // together still send nothing.
  EXPECT_TRUE(DiffOf(Showing(Screen{}, small), changed, {false, false}, small).Empty());
  // Back in a terminal that fits: all of it, after a clear.
  const TerminalUpdate back =
      DiffOf(Showing(Screen{}, small), changed, kBothShown, LayoutFor(40, 24));
  EXPECT_TRUE(back.clear);
  EXPECT_EQ(back.cells.size(), 960U);
}

// An update reused for the next one holds nothing of the last.
TEST(Presenter, APaintReusedGivesWhatAFreshOneGives) {
  const TerminalLayout layout = LayoutFor(80, 25);
  Screen before;
  before.at(13, 13) = Cell{17, kBlinkingYellow};
  Screen after = before;
  after.at(20, 1) = Cell{'X', kWhiteOnBlue};
  after.cursor.visible = true;
  TerminalUpdate reused;
  // This leaves the clear flag set and the cell list full, so a Diff that failed to reset either
  // would show in the cases below.
  Diff(TerminalPicture{}, before, kBothShown, layout, reused);  // a whole screen
  EXPECT_TRUE(reused.clear);
  const struct {
    TerminalPicture shown;
    const Screen& wanted;
    BlinkPhases phases;
  } cases[] = {
      {Showing(before, layout), after, kBothShown},
      {Showing(before, layout), before, {false, true}},
      {Showing(after, layout), after, {true, false}},
      {Showing(before, LayoutFor(30, 20)), after, kBothShown},
  };
  for (const auto& c : cases) {
    // The same update passes through the cases in order, so each one also starts from what the
    // case before it left.
    Diff(c.shown, c.wanted, c.phases, layout, reused);
    const TerminalUpdate fresh = DiffOf(c.shown, c.wanted, c.phases, layout);
    EXPECT_EQ(reused.clear, fresh.clear);
    EXPECT_EQ(reused.notice, fresh.notice);
    EXPECT_EQ(reused.cells, fresh.cells);
  }
}

}  // namespace
}  // namespace eir
