// The terminal presenter: what it sends for each kind of change.
#include "console/terminal/presenter.h"

#include <gtest/gtest.h>

namespace eir {
namespace {

constexpr Attribute kBlueOnBlack = Attribute::Of(1, 0);
constexpr Attribute kBlinkingYellow = Attribute::Of(30, 1);

TerminalPicture Showing(const Screen& screen, const TerminalLayout& layout,
                        bool blink_visible = true) {
  return {true, layout, screen, blink_visible};
}

TEST(Presenter, AnUnknownTerminalGetsEverythingAfterAClear) {
  const TerminalLayout layout = LayoutFor(40, 25);
  const Paint paint = Diff(TerminalPicture{}, Screen{}, true, layout);
  EXPECT_TRUE(paint.clear);
  EXPECT_EQ(paint.cells.size(), 1000U);
  ASSERT_TRUE(paint.cursor.has_value());
  EXPECT_FALSE(paint.cursor->visible);  // hidden at start
}

TEST(Presenter, NothingChangedSendsNothing) {
  const TerminalLayout layout = LayoutFor(80, 25);
  Screen screen;
  screen.at(3, 4) = Cell{206, kBlueOnBlack};
  EXPECT_TRUE(Diff(Showing(screen, layout), screen, true, layout).Empty());
}

TEST(Presenter, OneChangedCellIsOneCellAndTheCursorPutBack) {
  const TerminalLayout layout = LayoutFor(42, 27);  // one spare column and row on each side
  const Screen before;
  Screen after = before;
  after.at(5, 18) = Cell{'X', Attribute::Of(15, 1)};
  const Paint paint = Diff(Showing(before, layout), after, true, layout);
  EXPECT_FALSE(paint.clear);
  ASSERT_EQ(paint.cells.size(), 1U);
  EXPECT_EQ(paint.cells[0], (PaintCell{5, 18, U'X', Attribute::Of(15, 1)}));
  EXPECT_TRUE(paint.cursor.has_value());
}

TEST(Presenter, AMovedCursorAloneMovesOnlyTheCursor) {
  const TerminalLayout layout = LayoutFor(80, 25);
  const Screen before;
  Screen after = before;
  after.cursor = Cursor{5, 18, true, 0, 31};
  const Paint paint = Diff(Showing(before, layout), after, true, layout);
  EXPECT_TRUE(paint.cells.empty());
  EXPECT_EQ(paint.cursor, (PaintCursor{true, 4, 34}));
  after.cursor.column = 41;  // past the edge: shown on the last cell
  EXPECT_EQ(Diff(Showing(before, layout), after, true, layout).cursor, (PaintCursor{true, 4, 78}));
}

TEST(Presenter, ADoubledCellSendsItsRightHalfToo) {
  const TerminalLayout layout = LayoutFor(80, 25);
  const Screen before;
  Screen after = before;
  after.at(1, 2) = Cell{206, kBlueOnBlack};  // ╬
  after.at(1, 3) = Cell{187, kBlueOnBlack};  // ╗
  const Paint paint = Diff(Showing(before, layout), after, true, layout);
  ASSERT_EQ(paint.cells.size(), 4U);
  EXPECT_EQ(paint.cells[0], (PaintCell{0, 2, U'╬', kBlueOnBlack}));
  EXPECT_EQ(paint.cells[1], (PaintCell{0, 3, U'═', kBlueOnBlack}));
  EXPECT_EQ(paint.cells[2], (PaintCell{0, 4, U'╗', kBlueOnBlack}));
  EXPECT_EQ(paint.cells[3], (PaintCell{0, 5, U' ', kBlueOnBlack}));
}

TEST(Presenter, ABlinkTurnRedrawsOnlyTheBlinkingCells) {
  const TerminalLayout layout = LayoutFor(40, 25);
  Screen screen;
  screen.at(13, 13) = Cell{17, kBlinkingYellow};  // ◄
  screen.at(13, 16) = Cell{'A', Attribute::Of(15, 1)};
  const Paint hidden = Diff(Showing(screen, layout, true), screen, false, layout);
  ASSERT_EQ(hidden.cells.size(), 1U);
  EXPECT_EQ(hidden.cells[0], (PaintCell{12, 12, U' ', kBlinkingYellow}));
  const Paint shown = Diff(Showing(screen, layout, false), screen, true, layout);
  ASSERT_EQ(shown.cells.size(), 1U);
  EXPECT_EQ(shown.cells[0].glyph, U'◄');
}

TEST(Presenter, AResizeRedrawsTheWholePictureInItsNewPlace) {
  const Screen screen;
  const Paint paint = Diff(Showing(screen, LayoutFor(40, 25)), screen, true, LayoutFor(90, 30));
  EXPECT_TRUE(paint.clear);
  ASSERT_EQ(paint.cells.size(), 2000U);  // two terminal columns a cell
  EXPECT_EQ(paint.cells[0].y, 2);
  EXPECT_EQ(paint.cells[0].x, 5);
}

TEST(Presenter, ATwentyFourRowTerminalNeverShowsRow25) {
  const Paint paint = Diff(TerminalPicture{}, Screen{}, true, LayoutFor(40, 24));
  EXPECT_EQ(paint.cells.size(), 960U);
  EXPECT_EQ(paint.cells.back().y, 23);
}

TEST(Presenter, ATooSmallTerminalShowsTheNoticeOnce) {
  const TerminalLayout small = LayoutFor(30, 20);
  const Paint first = Diff(TerminalPicture{}, Screen{}, true, small);
  EXPECT_TRUE(first.notice);
  EXPECT_TRUE(first.cells.empty());
  Screen changed;
  changed.at(1, 1).code = 'x';
  EXPECT_TRUE(Diff(Showing(Screen{}, small), changed, true, small).Empty());
}

// A paint reused for the next one holds nothing of the last.
TEST(Presenter, APaintReusedGivesWhatAFreshOneGives) {
  const TerminalLayout layout = LayoutFor(80, 25);
  Screen before;
  before.at(13, 13) = Cell{17, kBlinkingYellow};
  Screen after = before;
  after.at(20, 1) = Cell{'X', Attribute::Of(15, 1)};
  after.cursor.visible = true;
  Paint reused;
  Diff(TerminalPicture{}, before, true, layout, reused);  // a whole screen
  EXPECT_TRUE(reused.clear);
  const struct {
    TerminalPicture shown;
    const Screen& wanted;
    bool blink_visible;
  } cases[] = {
      {Showing(before, layout), after, true},
      {Showing(before, layout), before, false},
      {Showing(after, layout), after, true},
      {Showing(before, LayoutFor(30, 20)), after, true},
  };
  for (const auto& c : cases) {
    Diff(c.shown, c.wanted, c.blink_visible, layout, reused);
    const Paint fresh = Diff(c.shown, c.wanted, c.blink_visible, layout);
    EXPECT_EQ(reused.clear, fresh.clear);
    EXPECT_EQ(reused.notice, fresh.notice);
    EXPECT_EQ(reused.cells, fresh.cells);
    EXPECT_EQ(reused.cursor, fresh.cursor);
  }
}

}  // namespace
}  // namespace eir
