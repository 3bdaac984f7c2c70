/*
 * Runs the title, information and game screens on a headless console and compares the characters
 * and colours they leave with golden files or with rows written out here. The backend supplies
 * scripted keys and a clock and records the tones, so timing is checked exactly. A screen that
 * waits for a key when the script has none left ends in ScriptExhausted, which the tests use to
 * stop it there and look at the picture.
 */
#include <gtest/gtest.h>

#include "console/console.h"
#include "screens/game_screen.h"
#include "screens/info_screen.h"
#include "screens/title_menu.h"
#include "support/headless.h"
#include "support/screen_test_support.h"

namespace eir {
namespace {

using testing::Characters;
using testing::ColourLetters;
using testing::Colours;
using testing::Glyphs;
using testing::Golden;

class ScreensTest : public ::testing::Test {
 protected:
  // Leaves junk everywhere, so that a screen must overwrite all of it.
  void ScribbleOverTheScreen() {
    console.SetTextMode();
    console.SetColor(12, 5);
    // Stops at row 24; a test that compares row 25 has to set that row itself.
    for (int row = 1; row <= 24; ++row) {
      console.Locate(row, 1);
      console.Write(std::string(40, '#'));
    }
  }

  // Must stay declared before `console`, which is built from its parts: members are initialised in
  // the order of declaration.
  HeadlessBackend backend;
  Console console{backend.io(), backend.speaker(), backend.clock()};
};

class TitleStartRow : public ScreensTest, public ::testing::WithParamInterface<int> {};

TEST_P(TitleStartRow, TitleScreenMatchesTheGoldenFromAnyStartRow) {
  ScribbleOverTheScreen();
  // The cursor's row on entry must not shift the picture, so the same golden files serve every
  // start row.
  console.Locate(GetParam(), 1);
  EXPECT_THROW(TitleMenu(console), ScriptExhausted);  // waits at the menu
  EXPECT_EQ(Characters(console), Golden("title_screen.chars"));
  EXPECT_EQ(Colours(console), Golden("title_screen.colours"));
  EXPECT_TRUE(backend.tones().empty());
}

INSTANTIATE_TEST_SUITE_P(Rows, TitleStartRow, ::testing::Values(1, 14, 16, 18, 24));

// Row 25 is not the title's to draw: what stood there before must survive. The check of row 1
// shows that the title was really drawn, and from the top.
TEST_F(ScreensTest, TitleScreenOnAScreenAlreadyInTextModeKeepsRow25) {
  console.SetTextMode();
  console.SetColor(2, 0);
  console.Locate(25, 1);
  console.Write("kept");
  console.Locate(1, 1);
  EXPECT_THROW(TitleMenu(console), ScriptExhausted);
  EXPECT_EQ(Glyphs(console, 25, 1, 5), "kept ");
  EXPECT_EQ(Glyphs(console, 1, 1, 3), "░░░");
}

TEST_F(ScreensTest, InformationScreenMatchesTheGoldenAndUnrollsOneLinePerTick) {
  ScribbleOverTheScreen();
  console.Locate(14, 1);
  EXPECT_THROW(InfoScreen(console), ScriptExhausted);  // waits for a key
  EXPECT_EQ(Characters(console), Golden("info_screen.chars"));
  EXPECT_EQ(Colours(console), Golden("info_screen.colours"));
  EXPECT_EQ(console.screen().cursor.row, 24);
  EXPECT_EQ(console.screen().cursor.column, 1);
  EXPECT_EQ(console.color(), Attribute::Of(10, 2));
  // One tone of one tick for each unrolled line, each starting as the one before ends, so tone i
  // starts at i ticks.
  ASSERT_EQ(backend.tones().size(), 16U);
  for (std::size_t i = 0; i < 16; ++i) {
    EXPECT_EQ(backend.tones()[i].frequency_hz, 40);
    EXPECT_EQ(backend.tones()[i].duration, kClockTick);
    EXPECT_EQ(backend.tones()[i].start, kClockTick * static_cast<int>(i));
  }
  // The wait began when the last tone started: 15 ticks in, 16 when it ends.
  EXPECT_EQ(backend.Now(), kClockTick * 15);
}

TEST_F(ScreensTest, InformationScreenLeavesItsKeysQueued) {
  console.SetTextMode();
  // This key and the shift arrive while the lines unroll, and "b" is left for the wait at the end.
  // InfoScreen returns instead of throwing because "b" ends that wait, and both letters stay
  // queued for whoever reads keys next.
  backend.Press("a", HeadlessBackend::Arrival::kNextToneWait);
  backend.PressShift(HeadlessBackend::Arrival::kNextToneWait);  // typed early: does not end it
  backend.Press("b");
  InfoScreen(console);
  ASSERT_EQ(console.type_ahead().size(), 2U);
  EXPECT_EQ(console.type_ahead()[0], "a");
  EXPECT_EQ(console.type_ahead()[1], "b");
}

class GameScreenStartRow : public ScreensTest, public ::testing::WithParamInterface<int> {};

TEST_P(GameScreenStartRow, GameScreenMatchesTheGoldenFromAnyStartRow) {
  ScribbleOverTheScreen();
  // The scribble leaves row 25 alone, so it is blanked here in known colours for the comparison
  // with the golden files.
  console.Locate(25, 1);
  console.SetColor(7, 0);
  console.Write(std::string(40, ' '));
  console.Locate(GetParam(), 1);
  DrawGameScreen(console);
  EXPECT_EQ(console.color(), Attribute::Of(9, 1));
  EXPECT_EQ(console.screen().cursor.row, 22);
  EXPECT_EQ(console.screen().cursor.column, 1);
  // The empty result adds the scores without a result box or a tone.
  ShowScoresAndResult(console, "", 0, 0);
  // What game play adds before its first poll.
  console.SetColor(15, 2);
  console.Locate(13, 4);
  console.WriteLine(" ВАШ ХОД "_cp866);
  EXPECT_EQ(Characters(console), Golden("game_screen.chars"));
  EXPECT_EQ(Colours(console), Golden("game_screen.colours"));
  EXPECT_TRUE(backend.tones().empty());
}

INSTANTIATE_TEST_SUITE_P(Rows, GameScreenStartRow, ::testing::Values(1, 16, 24));

TEST_F(ScreensTest, ScoresOfEveryWidth) {
  // A number is written with a place for its sign in front and a blank behind: 0 takes three white
  // columns, 123 takes five and covers the ▓ of the frame. In -32768, the lowest score the type
  // holds, the minus fills the sign's place, so it is as wide as 12345.
  const struct {
    std::int16_t score;
    const char* row5;  // columns 5..14
    const char* colours;
  } cases[] = {
      {0, " X: 0  ▓░╬", "yyywwwyggb"},      {12, " X: 12 ▓░╬", "yyywwwwggb"},
      {123, " X: 123 ░╬", "yyywwwwwgb"},    {12345, " X: 12345 ", "yyywwwwwww"},
      {-32768, " X:-32768 ", "yyywwwwwww"},
  };
  for (const auto& c : cases) {
    // Drawn afresh for each score, so that no digits of the last case remain beside a shorter
    // number.
    console.SetTextMode();
    DrawGameScreen(console);
    ShowScoresAndResult(console, "", c.score, 7);
    EXPECT_EQ(Glyphs(console, 5, 5, 14), c.row5) << c.score;
    EXPECT_EQ(ColourLetters(console, 5, 5, 14), c.colours) << c.score;
    EXPECT_EQ(Glyphs(console, 7, 5, 11), " O: 7  ");
  }
  EXPECT_TRUE(backend.tones().empty());
}

TEST_F(ScreensTest, ResultBoxAfterAGameThatXWon) {
  console.SetTextMode();
  DrawGameScreen(console);
  ShowScoresAndResult(console, "", 0, 0);
  // The text is 12 characters wide. With a blank on each side and the border it makes a box of 16
  // columns, 2 to 17, which covers the board's left edge.
  ShowScoresAndResult(console, " ПОБЕДА X ! "_cp866, 1, 0);
  ASSERT_EQ(backend.tones().size(), 1U);
  EXPECT_EQ(backend.tones()[0].frequency_hz, 150);
  EXPECT_EQ(backend.tones()[0].duration, kClockTick * 2);
  // Rows 9 and 15 lie just outside the box and show that it spills neither up nor down.
  const char* const rows[] = {
      "╬╬░░░░░░░░░░░╬░▓║ │ │ │ │ │ │ │ ║▓░╬╬╬╬╬",  // 9
      "╬████████████████─┼─┼─┼─┼─┼─┼─┼─╢▓░╬╬╬╬╬",  // 10
      "╬█              █ │ │ │ │ │ │ │ ║▓░╬╬╬╬╬",  // 11
      "╬█  ПОБЕДА X !  █─┼─┼─┼─┼─┼─┼─┼─╢▓░╬╬╬╬╬",  // 12
      "╬█              █ │ │ │ │ │ │ │ ║▓░╬╬╬╬╬",  // 13
      "╬████████████████─┼─┼─┼─┼─┼─┼─┼─╢▓░╬╬╬╬╬",  // 14
      "╬╬░░░░░░░░░░░╬░▓║ │ │ │ │ │ │ │ ║▓░╬╬╬╬╬",  // 15
  };
  // One letter a column: r is the border, n the inside and m the text, so row 12 has 12 m between
  // two n.
  const char* const colours[] = {
      "bbgggggggggggbggcccccccccccccccccggbbbbb",  // 9
      "brrrrrrrrrrrrrrrrccccccccccccccccggbbbbb",  // 10
      "brnnnnnnnnnnnnnnrccccccccccccccccggbbbbb",  // 11
      "brnmmmmmmmmmmmmnrccccccccccccccccggbbbbb",  // 12
      "brnnnnnnnnnnnnnnrccccccccccccccccggbbbbb",  // 13
      "brrrrrrrrrrrrrrrrccccccccccccccccggbbbbb",  // 14
      "bbgggggggggggbggcccccccccccccccccggbbbbb",  // 15
  };
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(Glyphs(console, 9 + i, 1, 40), rows[i]) << "row " << 9 + i;
    EXPECT_EQ(ColourLetters(console, 9 + i, 1, 40), colours[i]) << "row " << 9 + i;
  }
  EXPECT_EQ(console.color(), Attribute::Of(15, 0));
}

}  // namespace
}  // namespace eir
