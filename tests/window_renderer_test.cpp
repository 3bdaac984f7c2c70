#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "console/picture/embedded_font.h"
#include "console/picture/font.h"
#include "console/picture/text_renderer.h"
#include "window_golden.h"

namespace eir {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
using testing::EmbeddedFont;
using testing::ExpectedCellDot;

// A PSF1 file whose glyphs all have every dot lit, so that only the cell's
// own rule decides the 9th column.
std::vector<std::uint8_t> SolidFontFile() {
  std::vector<std::uint8_t> file = {0x36, 0x04, 0x00, 16};
  file.resize(4 + 256 * 16, 0xFF);
  return file;
}

TEST(WindowFont, TheNinthColumnRepeatsTheEighthOnlyForTheBoxDrawingCodes) {
  const Font font = Font::FromPsf1(SolidFontFile()).value();
  const struct {
    std::uint8_t code;
    std::uint16_t line;
  } cases[] = {
      {0, 0x1FE},   {32, 0x1FE},  {176, 0x1FE}, {178, 0x1FE}, {191, 0x1FE},
      {192, 0x1FF}, {205, 0x1FF}, {206, 0x1FF}, {219, 0x1FF}, {223, 0x1FF},
      {224, 0x1FE}, {254, 0x1FE}, {255, 0x1FE},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(font.CellLine(c.code, 0), c.line) << "code " << int{c.code};
  }
}

TEST(WindowFont, BoxDrawingJoinsAndShadingKeepsItsGap) {
  const Font& font = EmbeddedFont();
  // ═ (205): its two strokes run through all 9 dots of the cell.
  int full_lines = 0;
  for (int line = 0; line < kGlyphLines; ++line) {
    full_lines += font.CellLine(205, line) == 0x1FF ? 1 : 0;
  }
  EXPECT_EQ(full_lines, 2);
  // ▓ (178) lights its 8th dot on some lines but never the 9th.
  bool eighth_lit = false;
  for (int line = 0; line < kGlyphLines; ++line) {
    eighth_lit = eighth_lit || (font.GlyphLine(178, line) & 1U) != 0;
    EXPECT_EQ(font.CellLine(178, line) & 1U, 0U) << "line " << line;
  }
  EXPECT_TRUE(eighth_lit);
}

TEST(WindowFont, OnlyA256GlyphPsf1FontOf16LinesIsTaken) {
  EXPECT_TRUE(Font::FromPsf1(EmbeddedFontFile()).has_value());
  std::vector<std::uint8_t> file = SolidFontFile();
  EXPECT_TRUE(Font::FromPsf1(file).has_value());
  const struct {
    std::size_t at;
    std::uint8_t value;
  } damages[] = {{0, 0x72}, {1, 0x05}, {2, 0x01}, {3, 14}};  // magic, 512 glyphs, height
  for (const auto& damage : damages) {
    std::vector<std::uint8_t> bad = file;
    bad.at(damage.at) = damage.value;
    EXPECT_FALSE(Font::FromPsf1(bad).has_value()) << "byte " << damage.at;
  }
  file.pop_back();
  EXPECT_FALSE(Font::FromPsf1(file).has_value()) << "cut short";
  EXPECT_FALSE(Font::FromPsf1({}).has_value());
}

class WindowRenderer : public ::testing::Test {
 protected:
  // The colour number of dot (x, y) of cell (row, column).
  int Dot(int row, int column, int x, int y) const {
    const int at = ((row - 1) * 16 + y) * kScreenDotsWide + (column - 1) * 18 + x;
    return renderer.dots()[static_cast<std::size_t>(at)];
  }
  static DotRect CellRect(int row, int column, int cells = 1) {
    return {(column - 1) * 18, (row - 1) * 16, 18 * cells, 16};
  }
  // Every dot of the cell as the text mode shows it, the cursor aside.
  void ExpectCellShows(int row, int column, const Cell& cell, bool blink_shown = true) {
    int wrong = 0;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 18; ++x) {
        if (Dot(row, column, x, y) != ExpectedCellDot(cell, x, y, blink_shown) && ++wrong < 4) {
          ADD_FAILURE() << "cell " << row << "," << column << " dot " << x << "," << y;
        }
      }
    }
  }

  TextRenderer renderer{EmbeddedFont()};
  Screen screen;
  const BlinkPhases both_shown{true, true};
};

TEST_F(WindowRenderer, FirstDrawsEverythingThenOnlyWhatChanged) {
  const std::vector<DotRect> first = renderer.Draw(screen, both_shown);
  ASSERT_EQ(first.size(), 25U);  // one run a row
  EXPECT_EQ(first[24], CellRect(25, 1, 40));
  EXPECT_TRUE(renderer.Draw(screen, both_shown).empty());

  screen.at(3, 7) = Cell{'A', Attribute::Of(14, 1)};
  screen.at(3, 8) = Cell{'B', Attribute::Of(14, 1)};
  screen.at(20, 40) = Cell{219, Attribute::Of(4, 2)};
  EXPECT_EQ(renderer.Draw(screen, both_shown),
            (std::vector<DotRect>{CellRect(3, 7, 2), CellRect(20, 40)}));
  ExpectCellShows(3, 7, screen.at(3, 7));
  ExpectCellShows(20, 40, screen.at(20, 40));
}

TEST_F(WindowRenderer, BlinkingCellsTurnWithTheirPhaseAndNothingElseDoes) {
  renderer.Draw(screen, both_shown);
  // Without blinking cells or a cursor, no phase changes anything.
  EXPECT_TRUE(renderer.Draw(screen, {false, false}).empty());
  EXPECT_TRUE(renderer.Draw(screen, both_shown).empty());

  const Cell marker{17, Attribute::Of(30, 1)};  // ◄ blinking yellow on blue
  screen.at(13, 13) = marker;
  renderer.Draw(screen, both_shown);
  ExpectCellShows(13, 13, marker);
  EXPECT_EQ(renderer.Draw(screen, {false, true}), std::vector<DotRect>{CellRect(13, 13)});
  ExpectCellShows(13, 13, marker, false);
  for (int y = 0; y < 16; ++y) {
    EXPECT_EQ(Dot(13, 13, 4, y), 1) << "hidden: only the blue background";
  }
  EXPECT_TRUE(renderer.Draw(screen, {false, false}).empty()) << "the cursor is hidden";
  EXPECT_EQ(renderer.Draw(screen, both_shown), std::vector<DotRect>{CellRect(13, 13)});
  ExpectCellShows(13, 13, marker);
}

TEST_F(WindowRenderer, TheCursorCoversItsScanLinesInTheCellsForeground) {
  const Cell cell{'X', Attribute::Of(14, 1)};
  screen.at(5, 18) = cell;
  screen.cursor = Cursor{5, 18, true, 13, 14};
  renderer.Draw(screen, both_shown);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 18; ++x) {
      const int expected = y == 13 || y == 14 ? 14 : ExpectedCellDot(cell, x, y);
      ASSERT_EQ(Dot(5, 18, x, y), expected) << x << "," << y;
    }
  }
  // Its own blink: gone in the hidden phase, and only its cell redrawn.
  EXPECT_EQ(renderer.Draw(screen, {true, false}), std::vector<DotRect>{CellRect(5, 18)});
  ExpectCellShows(5, 18, cell);

  // The game's block cursor, 0 to 31, covers the whole cell.
  screen.cursor.start_line = 0;
  screen.cursor.stop_line = 31;
  EXPECT_EQ(renderer.Draw(screen, both_shown), std::vector<DotRect>{CellRect(5, 18)});
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 18; ++x) {
      ASSERT_EQ(Dot(5, 18, x, y), 14) << x << "," << y;
    }
  }
}

TEST_F(WindowRenderer, AMovedCursorRedrawsItsOldAndNewCells) {
  screen.cursor = Cursor{5, 18, true, 0, 31};
  renderer.Draw(screen, both_shown);
  screen.cursor.column = 20;
  EXPECT_EQ(renderer.Draw(screen, both_shown),
            (std::vector<DotRect>{CellRect(5, 18), CellRect(5, 20)}));
  ExpectCellShows(5, 18, screen.at(5, 18));
  EXPECT_EQ(Dot(5, 20, 0, 0), 7);  // light grey, the blank cell's foreground

  screen.cursor.visible = false;
  EXPECT_EQ(renderer.Draw(screen, both_shown), std::vector<DotRect>{CellRect(5, 20)});
  ExpectCellShows(5, 20, screen.at(5, 20));
  // A hidden cursor does not blink.
  EXPECT_TRUE(renderer.Draw(screen, {true, false}).empty());
}

TEST_F(WindowRenderer, ACursorJustPastTheEdgeShowsOnTheLastCell) {
  screen.cursor = Cursor{7, 41, true, 0, 31};
  renderer.Draw(screen, both_shown);
  EXPECT_EQ(Dot(7, 40, 17, 15), 7);
  EXPECT_EQ(Dot(7, 39, 17, 15), 0);
}

// Every cell of the hand-written golden screens, dot by dot, against the
// font's glyph in the golden's colours: the renderer, not the game.
class WindowGolden : public WindowRenderer, public ::testing::WithParamInterface<const char*> {};

TEST_P(WindowGolden, EveryCellShowsItsGlyphInItsColours) {
  screen = testing::GoldenScreen(GetParam());
  for (const bool blink_shown : {true, false}) {
    renderer.Draw(screen, {blink_shown, true});
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int column = 1; column <= kScreenColumns; ++column) {
        ExpectCellShows(row, column, screen.at(row, column), blink_shown);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowGolden,
                         ::testing::Values("title_screen", "info_screen", "game_screen"));

TEST_F(WindowRenderer, TheResultBoxShowsOverTheGameScreen) {
  screen = testing::GoldenScreen("game_screen");
  renderer.Draw(screen, both_shown);
  testing::PutGolden(screen, "result_box", 9);
  const std::vector<DotRect> drawn = renderer.Draw(screen, both_shown);
  // Rows 10 to 14 changed in columns 2 to 17; rows 9 and 15 did not.
  ASSERT_EQ(drawn.size(), 5U);
  EXPECT_EQ(drawn.front(), CellRect(10, 2, 16));
  EXPECT_EQ(drawn.back(), CellRect(14, 2, 16));
  for (int row = 9; row <= 15; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      ExpectCellShows(row, column, screen.at(row, column));
    }
  }
  EXPECT_EQ(Dot(10, 17, 17, 0), 4) << "█ fills its 9th column in red";
}

}  // namespace
}  // namespace eir
