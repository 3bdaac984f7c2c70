// What the page tells a screen reader and makes of a tap, read off the
// hand-written golden screens and screens written as the game writes
// them: the meaning, the description handed to the page only when it
// changed, and the keys a tap stands for. And the keys the page lets
// the game have with Ctrl, against what the game reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys.h"
#include "console/web/key_translation.h"
#include "console/web/page_protocol.h"
#include "console/web/screen_description.h"
#include "console/web/screen_meaning.h"
#include "console/web/tap_keys.h"
#include "text/cp866.h"
#include "text/utf8.h"
#include "window_golden.h"

namespace eir {
namespace {

constexpr Attribute kWhiteOnGreen = Attribute::Of(15, 2);
constexpr Attribute kWhiteOnBlue = Attribute::Of(15, 1);
constexpr Attribute kGreyOnBlack = Attribute::Of(7, 0);

// Writes `utf8` from (row, column) on, one cell a glyph.
void Put(Screen& screen, int row, int column, std::string_view utf8, Attribute attribute) {
  // The text does not wrap: the column only grows, so the caller must keep it within the row. A
  // glyph without a CP866 code stops the test at value() instead of writing a wrong cell.
  for (const char32_t glyph : DecodeUtf8(utf8)) {
    screen.at(row, column++) = Cell{Cp866CodeOf(glyph).value(), attribute};
  }
}

void MoveMarker(Screen& screen, int item) {
  // All the items' marker cells are wiped first, so the caller need not know where the marker was
  // and two markers can never stand at once.
  for (int other = 1; other <= kMenuItems; ++other) {
    Put(screen, ScreenRowOfItem(other), 13, "   ", Attribute::Of(30, 1));
  }
  Put(screen, ScreenRowOfItem(item), 13, "◄♦►", Attribute::Of(30, 1));
}

void PutMark(Screen& screen, int row, int column, char mark) {
  // The place is given in board cells and converted to screen cells. The cast is enough because X
  // and O are ASCII letters, which have the same codes in CP866.
  screen.at(ScreenRowOf(row), ScreenColumnOf(column)) =
      Cell{static_cast<std::uint8_t>(mark), kWhiteOnBlue};
}

Screen GameAwaitingAMoveAt(int row, int column) {
  Screen screen = testing::GoldenScreen("game_screen");
  // The visible cursor is what makes this a game that waits for a move. The golden screen taken as
  // it is serves the tap cases as a game already over.
  screen.cursor = Cursor{ScreenRowOf(row), ScreenColumnOf(column), true, 0, 31};
  return screen;
}

// The rules unrolled as far as line `lines` - 1, the panel's shaded edge
// below them.
Screen RulesUnrolledTo(int lines) {
  Screen screen = testing::GoldenScreen("info_screen");
  // Line n of the rules stands on screen row 5 + n, with 16 lines on rows 5 to 20. For 3 lines,
  // rows 5 to 7 stay and rows 8 to 20 are shaded; for 16 the loop does nothing.
  for (int row = 5 + lines; row <= 20; ++row) {
    Put(screen, row, 1, std::string(40, ' '), Attribute::Of(10, 2));
    for (int column = 1; column <= kScreenColumns; ++column) {
      // Only the code is replaced, so the colours that Put has just written to the row remain.
      screen.at(row, column).code = 178;
    }
  }
  return screen;
}

Screen BreakOverTheTitle() {
  Screen screen = testing::GoldenScreen("title_screen");
  // The rest of the title stays on the screen, as the Break is written over whatever was there.
  // The second line runs over row 17, where the last menu item was, so the Break has to be
  // recognised in spite of title remains.
  Put(screen, 16, 1, "*Break*", kGreyOnBlack);
  Put(screen, 17, 1, "Hit any key to return to system", kGreyOnBlack);
  return screen;
}

// The centre of a screen cell, in the picture's dots.
DotPoint CentreOf(int row, int column) {
  // A cell is 18 dots wide and 16 high, and the point takes x before y although the arguments are
  // row, then column. Cell (13, 20) gives x = 19 * 18 + 9 = 351 and y = 12 * 16 + 8 = 200.
  return {(column - 1) * 18 + 9, (row - 1) * 16 + 8};
}

TEST(ScreenMeaningTest, TheTitleMenuIsItsItemsAndTheOneUnderTheMarker) {
  Screen screen = testing::GoldenScreen("title_screen");
  ScreenMeaning meaning = MeaningOf(screen);
  EXPECT_EQ(meaning.kind, ScreenKind::kTitle);
  EXPECT_EQ(meaning.items, (std::array<std::string, 3>{"ИГРА", "ИНФОРМАЦИЯ", "ВЫХОД"}));
  EXPECT_EQ(meaning.marked_item, 1);
  MoveMarker(screen, 3);
  // A meaning is a reading of the screen at one moment, so the moved marker is seen only by
  // reading the screen again.
  EXPECT_EQ(MeaningOf(screen).marked_item, 3);
}

TEST(ScreenMeaningTest, TheRulesAreTheLinesUnrolledSoFar) {
  const ScreenMeaning whole = MeaningOf(testing::GoldenScreen("info_screen"));
  EXPECT_EQ(whole.kind, ScreenKind::kRules);
  ASSERT_EQ(whole.rules.size(), 16U);
  EXPECT_EQ(whole.rules[0], "");
  EXPECT_EQ(whole.rules[1], "ИГРА 'ВОСЕМЬ-В-РЯДУ'");
  // The hyphen of a word broken at the line's end is kept here. Joining the halves is left to the
  // description made for the page.
  EXPECT_EQ(whole.rules[4], "КРЕСТИКОВ-НОЛИКОВ. Вся осо-");
  EXPECT_EQ(whole.rules[15], "");

  const ScreenMeaning begun = MeaningOf(RulesUnrolledTo(3));
  EXPECT_EQ(begun.kind, ScreenKind::kRules);
  EXPECT_EQ(begun.rules,
            (std::vector<std::string>{"", "ИГРА 'ВОСЕМЬ-В-РЯДУ'", "Правила этой игры ничем не"}));
}

TEST(ScreenMeaningTest, AGameIsItsMarksTheCursorsCellTheScoresAndTheTurn) {
  Screen screen = GameAwaitingAMoveAt(3, 4);
  Put(screen, 5, 8, " 12 ", kWhiteOnGreen);
  Put(screen, 7, 8, "-3 ", kWhiteOnGreen);
  Put(screen, 13, 4, " ВАШ ХОД ", kWhiteOnGreen);
  PutMark(screen, 4, 4, 'X');
  // This mark lies under the cursor, which must not keep it from being read.
  PutMark(screen, 3, 4, 'O');
  PutMark(screen, 8, 8, 'X');
  const ScreenMeaning meaning = MeaningOf(screen);
  EXPECT_EQ(meaning.kind, ScreenKind::kGame);
  EXPECT_EQ(meaning.cursor, (BoardPlace{3, 4}));
  // The scores come without the blanks around them, and the minus sign stays with its number.
  EXPECT_EQ(meaning.x_score, "12");
  EXPECT_EQ(meaning.o_score, "-3");
  EXPECT_EQ(meaning.turn, "ВАШ ХОД");
  EXPECT_EQ(meaning.result, "");
  // Every cell is checked, not only the three marked ones, so a mark read at a wrong place or a
  // frame character taken for a mark fails as well.
  for (int row = 1; row <= kBoardSize; ++row) {
    for (int column = 1; column <= kBoardSize; ++column) {
      const CellMark expected = (row == 4 && column == 4) || (row == 8 && column == 8)
                                    ? CellMark::kX
                                : row == 3 && column == 4 ? CellMark::kO
                                                          : CellMark::kEmpty;
      EXPECT_EQ(meaning.board[IndexOf(row)][IndexOf(column)], expected) << row << "," << column;
    }
  }
}

TEST(ScreenMeaningTest, AResultIsItsMessageInPlaceOfTheTurnAndNoCursor) {
  Screen screen = testing::GoldenScreen("game_screen");
  // The turn is written before the box goes on, to show that a result leaves the turn empty even
  // when the game had announced one.
  Put(screen, 13, 4, " ВАШ ХОД ", kWhiteOnGreen);
  testing::PutGolden(screen, "result_box", 9);
  const ScreenMeaning meaning = MeaningOf(screen);
  EXPECT_EQ(meaning.kind, ScreenKind::kGame);
  EXPECT_EQ(meaning.result, "ПОБЕДА X !");
  EXPECT_EQ(meaning.turn, "");
  EXPECT_EQ(meaning.cursor, std::nullopt);
}

TEST(ScreenMeaningTest, TheBreakIsWhatItSaidOverWhateverTheScreenShowed) {
  const ScreenMeaning meaning = MeaningOf(BreakOverTheTitle());
  EXPECT_EQ(meaning.kind, ScreenKind::kBreak);
  EXPECT_EQ(meaning.stop_lines,
            (std::vector<std::string>{"*Break*", "Hit any key to return to system"}));
  // A blank screen fits none of the known kinds and must not be forced into one.
  EXPECT_EQ(MeaningOf(Screen{}).kind, ScreenKind::kOther);
}

TEST(ScreenDescriptionTest, TheStatusSaysTheNewMarksTheResultTheTurnAndTheScoresInBothTongues) {
  // The describer remembers the screen it described last: that is how it finds the new marks and
  // knows when there is nothing to tell. The order of the calls below is therefore part of the
  // test.
  ScreenDescriber describer;
  Screen screen = GameAwaitingAMoveAt(1, 1);
  Put(screen, 5, 8, " 0 ", kWhiteOnGreen);
  Put(screen, 7, 8, " 0 ", kWhiteOnGreen);
  Put(screen, 13, 4, " ВАШ ХОД ", kWhiteOnGreen);
  // The first description, of a board without marks, is the base from which the next one counts
  // its new marks.
  ASSERT_TRUE(describer.Describe(screen));
  EXPECT_EQ(StatusLine(describer.meaning(), ""),
            "ВАШ ХОД (your move). X: 0, O: 0 (the scores of X and of O).");

  // Both marks arrive between two descriptions, as when a move and its answer fall together. The
  // status names X first, although O's cell comes earlier on the board.
  PutMark(screen, 4, 4, 'X');
  PutMark(screen, 3, 4, 'O');
  screen.cursor.row = ScreenRowOf(3);
  screen.cursor.column = ScreenColumnOf(4);
  const std::optional<std::string> moved = describer.Describe(screen);
  ASSERT_TRUE(moved);
  const std::string status =
      "X at row 4, column 4. O at row 3, column 4. ВАШ ХОД (your move). X: 0, O: 0 (the scores "
      "of X and of O).";
  EXPECT_NE(moved->find("\"status\":\"" + status + "\""), std::string::npos) << *moved;
  EXPECT_NE(moved->find("\"cursor\":[3,4]"), std::string::npos) << *moved;
  // The board is one string, row after row, 8 cells each. O at row 3, column 4 follows 2 * 8 + 3 =
  // 19 empty cells; X, one row down in the same column, comes 8 places later, after 7 more.
  EXPECT_NE(moved->find("\"board\":\"" + std::string(19, '.') + "O" + std::string(7, '.') + "X"),
            std::string::npos)
      << *moved;

  // The same screen again tells the page nothing; the cursor moved alone
  // changes the board's focus, and the status stays as it was.
  EXPECT_EQ(describer.Describe(screen), std::nullopt);
  screen.cursor.column = ScreenColumnOf(5);
  const std::optional<std::string> cursor_moved = describer.Describe(screen);
  ASSERT_TRUE(cursor_moved);
  // No mark is new since the last call, yet the status still names the last two. Working it out
  // afresh would drop them and change the text for a mere cursor move.
  EXPECT_NE(cursor_moved->find("\"status\":\"" + status + "\""), std::string::npos);

  testing::PutGolden(screen, "result_box", 9);
  // A finished game shows no cursor, so it is hidden along with the box going up.
  screen.cursor.visible = false;
  ASSERT_TRUE(describer.Describe(screen));
  EXPECT_EQ(StatusLine(describer.meaning(), ""),
            "ПОБЕДА X ! (victory to X: a line filled). X: 0, O: 0 (the scores of X and of O).");
}

TEST(ScreenDescriptionTest, TheMenuTheRulesAndTheBreakAsThePageTakesThem) {
  ScreenDescriber describer;
  Screen title = testing::GoldenScreen("title_screen");
  MoveMarker(title, 2);
  // The whole text is compared, so the order of the fields counts. The menu's state is in its
  // items, and the status stays empty.
  EXPECT_EQ(describer.Describe(title),
            "{\"screen\":\"title\",\"items\":[{\"ru\":\"ИГРА\",\"en\":\"game\",\"marked\":false},"
            "{\"ru\":\"ИНФОРМАЦИЯ\",\"en\":\"information\",\"marked\":true},"
            "{\"ru\":\"ВЫХОД\",\"en\":\"exit\",\"marked\":false}],\"status\":\"\"}");

  // The heading alone, then the lines joined where a word was broken.
  const std::optional<std::string> rules = describer.Describe(RulesUnrolledTo(6));
  // Six lines are the blank one, the heading and four of text. The blank one is dropped, and
  // "осо-" is joined to the start of the next line without its hyphen, while the hyphen inside
  // КРЕСТИКОВ-НОЛИКОВ stays. The English stops at the same point as the Russian.
  EXPECT_EQ(rules,
            "{\"screen\":\"rules\",\"rules\":["
            "{\"ru\":\"ИГРА 'ВОСЕМЬ-В-РЯДУ'\",\"en\":\"The game 'Eight-in-a-row'\"},"
            "{\"ru\":\"Правила этой игры ничем не отличаются от правил обычных КРЕСТИКОВ-НОЛИКОВ. "
            "Вся особенность предлогаемой игры в\",\"en\":\"The rules of this game are in no way "
            "different from the rules of ordinary noughts and crosses. The whole peculiarity of "
            "the game offered lies in\"}],\"status\":\"\"}");

  // The describer last saw the rules, so this is a change of kind. Only the Break is described,
  // with nothing of the title's items still under it.
  const std::optional<std::string> stopped = describer.Describe(BreakOverTheTitle());
  EXPECT_EQ(stopped,
            "{\"screen\":\"break\",\"status\":\"*Break* (after Ctrl+C). Hit any key to return to "
            "system.\"}");
}

// Each case holds its own copy of the screen, so one may change its marker or cursor without
// touching the others. The first field names the case when it fails.
struct TapCase {
  const char* what;
  Screen screen;
  DotPoint at;
  std::vector<InputEvent> keys;
};

InputEvent Key(const std::string& key) {
  return {InputEvent::Kind::kKey, key};
}

// The keys as their names, for a failure to show.
std::string Named(const std::vector<InputEvent>& events) {
  std::string names;
  for (const InputEvent& event : events) {
    // None of the expected lists contains "other", so a key outside these names always shows up as
    // a difference.
    names += event.kind == InputEvent::Kind::kPressOnly ? "press "
             : event.key == keys::kUp                   ? "Up "
             : event.key == keys::kDown                 ? "Down "
             : event.key == keys::kLeft                 ? "Left "
             : event.key == keys::kRight                ? "Right "
             : event.key == keys::kEnter                ? "Enter "
                                                        : "other ";
  }
  return names;
}

TEST(TapKeysTest, ATapIsTheKeysThatTakeTheGameWhereThePlayerTapped) {
  Screen title_at_two = testing::GoldenScreen("title_screen");
  // With the marker on the middle item, one screen can test a step up, a step down and Enter.
  MoveMarker(title_at_two, 2);
  const InputEvent press{InputEvent::Kind::kPressOnly, {}};
  // A tap elsewhere only moves, one key a step; Enter comes only when the tapped place is already
  // the current one. Board cells lie two screen cells apart, so (11, 26) is board cell (4, 5), two
  // down and two right of (2, 3). The point (315, 83) is in screen column 18 and row 6, only 3
  // dots below row 5, and so goes to board cell (1, 1): seven up and seven left from (8, 8).
  const TapCase cases[] = {
      {"the item above the marker", title_at_two, CentreOf(13, 20), {Key(keys::kUp)}},
      {"the item below, on its marker's cells", title_at_two, CentreOf(17, 13), {Key(keys::kDown)}},
      {"the marked item", title_at_two, CentreOf(15, 25), {Key(keys::kEnter)}},
      {"the menu's panel, nearest the first item", title_at_two, CentreOf(11, 9), {Key(keys::kUp)}},
      {"the banner, outside the menu", title_at_two, CentreOf(4, 20), {}},
      {"the last item from the first",
       testing::GoldenScreen("title_screen"),
       CentreOf(17, 16),
       {Key(keys::kDown), Key(keys::kDown)}},
      {"a cell down and right of the cursor",
       GameAwaitingAMoveAt(2, 3),
       CentreOf(11, 26),
       {Key(keys::kDown), Key(keys::kDown), Key(keys::kRight), Key(keys::kRight)}},
      // Row 6 is the frame's line between the first two rows of cells.
      {"the top left cell, tapped just below it",
       GameAwaitingAMoveAt(8, 8),
       DotPoint{315, 83},
       {Key(keys::kUp), Key(keys::kUp), Key(keys::kUp), Key(keys::kUp), Key(keys::kUp),
        Key(keys::kUp), Key(keys::kUp), Key(keys::kLeft), Key(keys::kLeft), Key(keys::kLeft),
        Key(keys::kLeft), Key(keys::kLeft), Key(keys::kLeft), Key(keys::kLeft)}},
      {"the cursor's own cell", GameAwaitingAMoveAt(5, 6), CentreOf(13, 28), {Key(keys::kEnter)}},
      {"the score panel, off the board", GameAwaitingAMoveAt(5, 6), CentreOf(5, 8), {}},
      {"anywhere once the game is over",
       testing::GoldenScreen("game_screen"),
       CentreOf(1, 1),
       {press}},
      {"anywhere on the rules", testing::GoldenScreen("info_screen"), CentreOf(12, 20), {press}},
      {"anywhere after the Break", BreakOverTheTitle(), CentreOf(15, 20), {press}},
  };
  for (const TapCase& tap : cases) {
    // The keys are appended, so each case needs an empty list. One that stays empty means that the
    // tap does nothing.
    std::vector<InputEvent> events;
    AppendKeysOfTap(MeaningOf(tap.screen), tap.at, events);
    EXPECT_EQ(Named(events), Named(tap.keys)) << tap.what;
  }
}

// The page keeps a key with Ctrl for the browser unless the game reads
// it: every key by its place, as the game translates it, against the
// page's list.
TEST(PageProtocolTest, TheKeysThePageGivesTheGameWithCtrlAreThoseItReads) {
  // Only the codes gathered here are compared, so a key added to the page's list or to the game's
  // translation needs its code here too.
  std::vector<std::string> codes = {
      "Enter",     "Escape",     "Backspace", "Tab",         "Space",       "Pause",
      "F11",       "Numpad8",    "Numpad0",   "NumpadEnter", "ArrowUp",     "ArrowDown",
      "ArrowLeft", "ArrowRight", "Home",      "End",         "PageUp",      "PageDown",
      "Insert",    "Delete",     "Minus",     "Equal",       "BracketLeft", "Semicolon"};
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    codes.push_back(std::string("Key") + letter);
  }
  for (char digit = '0'; digit <= '9'; ++digit) {
    codes.push_back(std::string("Digit") + digit);
  }
  for (int number = 1; number <= 24; ++number) {
    codes.push_back("F" + std::to_string(number));
  }
  for (const std::string& code : codes) {
    // Both fields get the code of the key's place, so the letter keys offer no real typed
    // character and the translation has the place to go by.
    BrowserKey key{code, code};
    key.ctrl = true;
    key.num_lock = true;  // the keypad types digits, as a shortcut's keys do
    std::vector<InputEvent> events;
    TranslateKeyDown(key, events);
    // One key may give several events, and a single one that counts is enough. A plain control
    // code is one byte long and does not pass the test for two bytes with a leading zero.
    bool read = false;
    for (const InputEvent& event : events) {
      // The Break, or an extended key with Ctrl; a control code typed
      // (Ctrl+R) is the browser's shortcut as well.
      read = read || event.kind == InputEvent::Kind::kBreak ||
             (event.kind == InputEvent::Kind::kKey && event.key.size() == 2 && event.key[0] == 0);
    }
    bool listed = false;
    for (const std::string_view listed_code : page_protocol::kCtrlKeysTheGameReads) {
      listed = listed || listed_code == code;
    }
    // The check works both ways. A key read but not listed would be left to the browser and never
    // reach the game; one listed but not read would take a shortcut from the browser for nothing.
    EXPECT_EQ(listed, read) << code;
  }
}

}  // namespace
}  // namespace eir
