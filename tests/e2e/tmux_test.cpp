#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string_view>

#include "console/process/stack_limit.h"
#include "console/terminal/colours.h"
#include "support/screen_test_support.h"
#include "support/shell_quote.h"
#include "support/temporary_folder.h"
#include "tmux_session.h"

namespace eir::e2e {
namespace {

using testing::ShellQuoted;

// The cell glyphs of the picture, whatever the terminal's size: the left
// column of each cell, from the picture's top-left corner.
std::vector<std::u32string> Picture(const std::vector<std::string>& text, int columns, int rows,
                                    int rows_shown = 25) {
  const int width = columns >= 80 ? 2 : 1;
  const int left = (columns - width * 40) / 2;
  const int top = (rows - rows_shown) / 2;
  std::vector<std::u32string> picture;
  for (int row = 0; row < rows_shown; ++row) {
    const std::u32string line = static_cast<std::size_t>(top + row) < text.size()
                                    ? DecodeUtf8(text[static_cast<std::size_t>(top + row)])
                                    : U"";
    std::u32string cells;
    for (int column = 0; column < 40; ++column) {
      const auto at = static_cast<std::size_t>(left + width * column);
      cells += at < line.size() ? line[at] : U' ';
    }
    picture.push_back(cells);
  }
  return picture;
}

// For WaitFor: the picture shows exactly `expected`.
auto PictureIs(const std::vector<std::u32string>& expected, int columns, int rows,
               int rows_shown = 25) {
  return [expected, columns, rows, rows_shown](const std::vector<std::string>& text) {
    return Picture(text, columns, rows, rows_shown) == expected;
  };
}

enum class Palette {
  k256,
  k16,
  k8,           // a terminal of eight colours only
  kXterm,       // TERM=xterm: eight in its description, sixteen by SGR 90-97
  kTrueColour,  // COLORTERM=truecolor in tmux: 24-bit SGR
  kTmux,        // TMUX set, as tmux sets it: 24-bit SGR too
  kDirect,      // a direct-colour description (xterm-direct) of its own
  kNoColour,    // NO_COLOR
  kMonochrome,  // a terminal without colours (vt100)
};

// The text screen's colour in RGB as tmux reports it: exact, black too.
int ExactColour(int text_mode_colour) {
  const Rgb rgb = kTextModeColours[static_cast<std::size_t>(text_mode_colour)];
  return kRgbColour | (rgb.red << 16) | (rgb.green << 8) | rgb.blue;
}

// What a golden colour letter looks like in a terminal of that palette.
std::pair<int, int> ExpectedColours(char letter, Palette palette = Palette::k256) {
  static const std::map<char, std::pair<int, int>> text_mode = {
      {'b', {1, 0}}, {'g', {10, 2}}, {'c', {11, 1}}, {'y', {14, 2}}, {'w', {15, 2}},
      {'l', {9, 1}}, {'k', {3, 1}},  {'W', {15, 1}}, {'Y', {14, 1}}, {'B', {14, 1}},
      {'r', {4, 2}}, {'n', {0, 0}},  {'m', {15, 0}}, {'.', {7, 0}},
  };
  const auto [foreground, background] = text_mode.at(letter);
  switch (palette) {
    case Palette::kTrueColour:
    case Palette::kTmux:
    case Palette::kDirect:
      return {ExactColour(foreground), ExactColour(background)};
    case Palette::kNoColour:
    case Palette::kMonochrome:
      return {-1, -1};
    case Palette::k16:
    case Palette::kXterm:
      return {AnsiColourOf(foreground), AnsiColourOf(background)};
    case Palette::k8:  // the bright ones are their dark ones, never bold
      return {AnsiColourOf(foreground & 7), AnsiColourOf(background)};
    case Palette::k256:
      break;
  }
  return {Nearest256(kTextModeColours[static_cast<std::size_t>(foreground)]),
          Nearest256(kTextModeColours[static_cast<std::size_t>(background)])};
}

void ExpectColoursMatch(TmuxSession& session, const std::string& golden, int columns, int rows,
                        Palette palette = Palette::k256) {
  const std::vector<std::string> lines = testing::GoldenLines(golden);
  const TerminalScreen screen = session.Capture();
  const int width = columns >= 80 ? 2 : 1;
  const int left = (columns - width * 40) / 2;
  const int top = (rows - 25) / 2;
  int mismatches = 0;
  for (int row = 0; row < static_cast<int>(lines.size()) && row < 24; ++row) {
    const std::string& line = lines[static_cast<std::size_t>(row)];
    for (int column = 0; column < 40; ++column) {
      const auto expected = ExpectedColours(line[static_cast<std::size_t>(column)], palette);
      for (int half = 0; half < width; ++half) {
        const TerminalCell& cell = screen.at(static_cast<std::size_t>(top + row))
                                       .at(static_cast<std::size_t>(left + width * column + half));
        // A blank shows no foreground, and terminals erase runs of blanks
        // with the background alone: only its background counts.
        const bool blank = cell.glyph == U" ";
        if ((!blank && cell.foreground != expected.first) || cell.background != expected.second) {
          if (++mismatches < 5) {
            ADD_FAILURE() << golden << ": cell " << row + 1 << "," << column + 1 << " shows "
                          << cell.foreground << " on " << cell.background << ", expected "
                          << expected.first << " on " << expected.second;
          }
        }
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

class TerminalSize : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  int columns() const { return GetParam().first; }
  int rows() const { return GetParam().second; }
  // Text as the terminal shows it: in a wide terminal each glyph is
  // followed by its cell's right half.
  std::string Spaced(const std::string& text) const {
    if (columns() < 80) {
      return text;
    }
    std::u32string spaced;
    for (const char32_t glyph : DecodeUtf8(text)) {
      if (!spaced.empty())
        spaced += U' ';
      spaced += glyph;
    }
    return Utf8(spaced);
  }
};

TEST_P(TerminalSize, ScreensMatchTheGoldens) {
  TmuxSession session(columns(), rows());
  ASSERT_TRUE(session.WaitFor(ShowsText(Spaced("ВЫХОД"))));
  // The marker blinks, so compare the title with the marker's cells both ways.
  std::vector<std::u32string> title = testing::GoldenRows("title_screen.chars");
  ASSERT_TRUE(session.WaitFor(PictureIs(title, columns(), rows()), 3));
  ExpectColoursMatch(session, "title_screen.colours", columns(), rows());
  std::vector<std::u32string> hidden = title;
  hidden[12].replace(12, 3, U"   ");
  EXPECT_TRUE(session.WaitFor(PictureIs(hidden, columns(), rows()), 3))
      << "the marker does not blink";

  session.SendKeys({"Down", "Enter"});
  const std::vector<std::u32string> info = testing::GoldenRows("info_screen.chars");
  EXPECT_TRUE(session.WaitFor(PictureIs(info, columns(), rows()), 5));
  ExpectColoursMatch(session, "info_screen.colours", columns(), rows());

  // The last line shows while the last tone's wait still runs: a key typed
  // then is typed before the wait for a key and would not end it.
  ASSERT_TRUE(session.SendKeyUntilShown("x", Spaced("ВЫХОД")));  // the menu ignores x
  session.SendKeys({"Up"});                                      // item 1
  ASSERT_TRUE(session.WaitFor(ShowsText(Spaced("◄♦►ИГРА"))));
  session.SendKeys({"Enter"});
  const std::vector<std::u32string> game = testing::GoldenRows("game_screen.chars");
  EXPECT_TRUE(session.WaitFor(PictureIs(game, columns(), rows()), 5));
  ExpectColoursMatch(session, "game_screen.colours", columns(), rows());
}

INSTANTIATE_TEST_SUITE_P(Sizes, TerminalSize,
                         ::testing::Values(std::pair{40, 25}, std::pair{80, 25},
                                           std::pair{100, 30}));

// The marker blinks while it moves: what is drawn after a turn of the
// blink must still come out right, in every cell and colour.
TEST(RealTerminal, AfterTheMarkerHasBlinkedTheMenuStillDrawsRight) {
  TmuxSession session(80, 25);
  ASSERT_TRUE(session.WaitFor(ShowsText("В Ы Х О Д")));
  const std::vector<std::u32string> golden = testing::GoldenRows("title_screen.chars");
  // Moves in both phases of the blink, each way: each leaves the marker,
  // in both of its phases, at its item only.
  for (int move = 0; move < 8; ++move) {
    const bool down = move % 2 == 0;
    std::vector<std::u32string> before = golden;
    before[down ? 14 : 12].replace(12, 3, U"   ");
    before[down ? 12 : 14].replace(12, 3, (move / 2) % 2 == 0 ? U"◄♦►" : U"   ");
    ASSERT_TRUE(session.WaitFor(PictureIs(before, 80, 25), 5)) << "move " << move;
    session.SendKeys({down ? "Down" : "Up"});
    std::vector<std::u32string> title = golden;
    title[12].replace(12, 3, down ? U"   " : U"◄♦►");
    title[14].replace(12, 3, down ? U"◄♦►" : U"   ");
    ASSERT_TRUE(session.WaitFor(PictureIs(title, 80, 25), 5)) << "move " << move;
    title[down ? 14 : 12].replace(12, 3, U"   ");
    ASSERT_TRUE(session.WaitFor(PictureIs(title, 80, 25), 5)) << "move " << move;
  }
  ExpectColoursMatch(session, "title_screen.colours", 80, 25);
}

// A turn of the blink, then the marker moves with no key read in between,
// as when a tone's wait ends: the cell that the turn showed the marker on
// must not keep it.
TEST(RealTerminal, AMarkerThatMovesRightAfterABlinkTurnLeavesNothingBehind) {
  TmuxSession session(80, 25, TmuxSession::Launch::kDirect, "", EIR_BLINK_PROBE);
  const auto marker_at = [](const std::vector<std::u32string>& picture, int row) {
    return picture[static_cast<std::size_t>(row - 1)].substr(12, 3) == U"◄♦►";
  };
  ASSERT_TRUE(session.WaitFor(
      [&](const std::vector<std::string>& text) { return marker_at(Picture(text, 80, 25), 17); }));
  const std::vector<std::u32string> picture = Picture(session.Text(), 80, 25);
  EXPECT_FALSE(marker_at(picture, 13));
  EXPECT_FALSE(marker_at(picture, 15)) << "the marker stayed where a blink turn had shown it";
  session.SendKeys({"x"});
  EXPECT_EQ(session.WaitForExit(), 0);
}

// A checkout in a folder such as "My Games": the game's path is one word
// to the shell, started from a pane and typed at a prompt alike.
class FromAFolderWithBlanks : public ::testing::TestWithParam<TmuxSession::Launch> {};

TEST_P(FromAFolderWithBlanks, TheGameStartsAndEnds) {
  const std::string made = testing::MakeTemporaryFolder("eir-blanks");
  ASSERT_FALSE(made.empty());
  const std::filesystem::path folder = std::filesystem::path(made) / "My Games' \"even\" $HOME";
  std::filesystem::create_directory(folder);
  const std::filesystem::path game = folder / "eight-in-a-row";
  std::filesystem::create_symlink(GameBinary(), game);
  {
    TmuxSession session(40, 25, GetParam(), "", game.string());
    EXPECT_TRUE(session.WaitFor(ShowsText("ВЫХОД"), 30)) << session.Stderr();
    // Found while it runs, so that its end below is not merely a lookup that fails.
    EXPECT_NE(session.GamePid(), 0);
    session.SendKeys({"Down", "Down", "Enter"});
    if (GetParam() == TmuxSession::Launch::kDirect) {
      EXPECT_EQ(session.WaitForExit(), 0) << session.Stderr();
    } else {
      EXPECT_TRUE(session.WaitFor([&](const auto&) { return session.GamePid() == 0; }, 30));
    }
  }
  std::filesystem::remove_all(made);
}

INSTANTIATE_TEST_SUITE_P(Launches, FromAFolderWithBlanks,
                         ::testing::Values(TmuxSession::Launch::kDirect,
                                           TmuxSession::Launch::kInteractiveShell),
                         [](const ::testing::TestParamInfo<TmuxSession::Launch>& launch) {
                           return launch.param == TmuxSession::Launch::kDirect
                                      ? "from_a_pane"
                                      : "typed_at_a_prompt";
                         });

// Terminals of 16 and 8 colours that a fresh machine has no entries for,
// compiled here from xterm's (the bright colours as SGR 90..97, and none)
// into a folder of the test's own: tests that run at once must not rewrite
// the entries under each other's starting game.
class CompiledTerminfo {
 public:
  CompiledTerminfo() : directory_(testing::MakeTemporaryFolder("eir-terminfo")) {
    const std::string source = directory_ + "/entries.src";
    {
      std::ofstream entry(source);
      entry << "eir-16color|xterm with sixteen colours,\n"
            << "\tcolors#16, pairs#256,\n"
            << "\tsetaf=\\E[%?%p1%{8}%<%t3%p1%d%e9%p1%{8}%-%d%;m,\n"
            << "\tsetab=\\E[%?%p1%{8}%<%t4%p1%d%e10%p1%{8}%-%d%;m,\n"
            << "\tuse=xterm,\n"
            << "eir-8color|a terminal of eight colours,\n"
            << "\tuse=xterm,\n";
    }
    Shell("tic -o " + ShellQuoted(directory_) + " " + ShellQuoted(source) + " 2>&1");
  }
  ~CompiledTerminfo() {
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }
  CompiledTerminfo(const CompiledTerminfo&) = delete;
  CompiledTerminfo& operator=(const CompiledTerminfo&) = delete;

  const std::string& directory() const { return directory_; }

 private:
  std::string directory_;
};

// What the game is started with for each palette.
std::string EnvironmentFor(Palette palette, const CompiledTerminfo& terminfo) {
  switch (palette) {
    case Palette::k256:
      break;
    case Palette::k16:
      return "TERMINFO=" + ShellQuoted(terminfo.directory()) + " TERM=eir-16color ";
    case Palette::k8:
      return "TERMINFO=" + ShellQuoted(terminfo.directory()) + " TERM=eir-8color ";
    case Palette::kXterm:
      return "TERM=xterm ";
    case Palette::kTrueColour:
      return "COLORTERM=truecolor ";
    case Palette::kTmux:
      return "TMUX=/tmp/tmux-0/default,1,0 ";
    case Palette::kDirect:
      return "TERM=xterm-direct ";
    case Palette::kNoColour:
      return "NO_COLOR=1 COLORTERM=truecolor ";
    case Palette::kMonochrome:
      return "TERM=vt100 ";
  }
  return "TERM=xterm-256color ";
}

class TerminalPalette : public ::testing::TestWithParam<Palette> {
 protected:
  std::string Environment() const { return EnvironmentFor(GetParam(), terminfo_); }

 private:
  CompiledTerminfo terminfo_;
};

TEST_P(TerminalPalette, TheGameScreenKeepsItsColours) {
  TmuxSession session(80, 25, TmuxSession::Launch::kDirect, Environment());
  ASSERT_TRUE(session.WaitFor(ShowsText("В Ы Х О Д")));
  session.SendKeys({"Enter"});
  const std::vector<std::u32string> game = testing::GoldenRows("game_screen.chars");
  ASSERT_TRUE(session.WaitFor(PictureIs(game, 80, 25)));
  ExpectColoursMatch(session, "game_screen.colours", 80, 25, GetParam());
}

// In every palette both phases of the blink show exactly the title, in
// its colours.
TEST_P(TerminalPalette, TheTitleBlinksInItsColours) {
  TmuxSession session(80, 25, TmuxSession::Launch::kDirect, Environment());
  const std::vector<std::u32string> title = testing::GoldenRows("title_screen.chars");
  std::vector<std::u32string> hidden = title;
  hidden[12].replace(12, 3, U"   ");
  // A phase lasts under a quarter of a second: on a busy machine a capture
  // may miss some, but not every one for long.
  const auto shown = [&session] {
    std::string text;
    for (const std::string& row : session.Text()) {
      text += row + "\n";
    }
    return text + "game state " + session.GameState();
  };
  for (int cycle = 0; cycle < 2; ++cycle) {
    ASSERT_TRUE(session.WaitFor(PictureIs(hidden, 80, 25), 20))
        << "cycle " << cycle << ", the pane shows:\n"
        << shown();
    ASSERT_TRUE(session.WaitFor(PictureIs(title, 80, 25), 20))
        << "cycle " << cycle << ", the pane shows:\n"
        << shown();
  }
  ExpectColoursMatch(session, "title_screen.colours", 80, 25, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Palettes, TerminalPalette,
                         ::testing::Values(Palette::k256, Palette::k16, Palette::k8,
                                           Palette::kXterm, Palette::kTrueColour, Palette::kTmux,
                                           Palette::kDirect, Palette::kNoColour,
                                           Palette::kMonochrome),
                         [](const ::testing::TestParamInfo<Palette>& palette) {
                           switch (palette.param) {
                             case Palette::k256:
                               return std::string("colours256");
                             case Palette::k16:
                               return std::string("colours16");
                             case Palette::k8:
                               return std::string("colours8");
                             case Palette::kXterm:
                               return std::string("xterm");
                             case Palette::kTrueColour:
                               return std::string("truecolour");
                             case Palette::kTmux:
                               return std::string("tmux");
                             case Palette::kDirect:
                               return std::string("direct");
                             case Palette::kNoColour:
                               return std::string("no_colour");
                             case Palette::kMonochrome:
                               return std::string("monochrome");
                           }
                           return std::string("unknown");
                         });

TEST(RealTerminal, WithNoColourTheMarkerBlinksByItsCharactersAlone) {
  TmuxSession session(80, 25, TmuxSession::Launch::kDirect, "NO_COLOR=1 ");
  std::vector<std::u32string> title = testing::GoldenRows("title_screen.chars");
  ASSERT_TRUE(session.WaitFor(PictureIs(title, 80, 25)));
  ExpectColoursMatch(session, "title_screen.colours", 80, 25, Palette::kNoColour);
  title[12].replace(12, 3, U"   ");
  EXPECT_TRUE(session.WaitFor(PictureIs(title, 80, 25), 3)) << "the marker does not blink";
}

// Plays first-empty-cell moves, reading the board and the cursor off the
// screen, until the result box appears.
TEST(RealTerminal, AGameToItsResultThenEscAndExit) {
  TmuxSession session(80, 25);
  ASSERT_TRUE(session.WaitFor(ShowsText("В Ы Х О Д")));
  session.SendKeys({"Enter"});
  ASSERT_TRUE(session.WaitFor(ShowsText("В А Ш   Х О Д")));
  bool result = false;
  for (int move = 0; move < 40 && !result; ++move) {
    std::vector<std::string> text;
    session.WaitFor([&](const std::vector<std::string>& now) {
      text = now;
      return Shows(now, "М А Т") || Shows(now, "В А Ш   Х О Д");
    });
    if (Shows(text, "М А Т")) {
      result = true;
      break;
    }
    const std::vector<std::u32string> picture = Picture(text, 80, 25);
    int target_row = 0;
    int target_column = 0;
    for (int r = 1; r <= 8 && target_row == 0; ++r) {
      for (int c = 1; c <= 8 && target_row == 0; ++c) {
        if (picture[static_cast<std::size_t>(2 * r + 2)][static_cast<std::size_t>(2 * c + 15)] ==
            U' ') {
          target_row = r;
          target_column = c;
        }
      }
    }
    ASSERT_NE(target_row, 0);
    // The cursor starts each turn on the computer's last answer; going to
    // the top-left corner first makes the way there known. The keys go in
    // groups that the type-ahead queue holds whole, each once the cursor
    // (a block, while its blink shows it) has taken the last.
    const auto cursor_at = [](int r, int c) {
      return [r, c](const std::vector<std::string>& now) {
        return Picture(
                   now, 80,
                   25)[static_cast<std::size_t>(2 * r + 2)][static_cast<std::size_t>(2 * c + 15)] ==
               U'█';
      };
    };
    std::vector<std::string> keys(8, "Up");
    keys.insert(keys.end(), 7, "Left");
    session.SendKeys(keys);
    ASSERT_TRUE(session.WaitFor(cursor_at(1, 1)));
    keys.assign(static_cast<std::size_t>(target_row - 1), "Down");
    keys.insert(keys.end(), static_cast<std::size_t>(target_column - 1), "Right");
    if (!keys.empty()) {
      session.SendKeys(keys);
    }
    ASSERT_TRUE(session.WaitFor(cursor_at(target_row, target_column)));
    session.SendKeys({"Enter"});
    session.WaitFor(
        [&](const std::vector<std::string>& now) {
          return Picture(now, 80, 25)[static_cast<std::size_t>(2 * target_row + 2)]
                                     [static_cast<std::size_t>(2 * target_column + 15)] == U'X';
        },
        3);
  }
  ASSERT_TRUE(result || session.WaitFor(ShowsText("М А Т")));
  const std::vector<std::u32string> picture = Picture(session.Text(), 80, 25);
  EXPECT_EQ(picture[9].substr(1, 16), U"████████████████");
  session.SendKeys({"Down"});  // closes the result; the menu reads it: item 2
  ASSERT_TRUE(session.WaitFor(
      [](const std::vector<std::string>& text) { return Shows(text, "◄ ♦ ► И Н Ф О Р М А Ц И Я"); },
      5));
  session.SendKeys({"Up", "Enter"});
  ASSERT_TRUE(session.WaitFor(ShowsText("В А Ш   Х О Д")));
  session.SendKeys({"Escape"});
  ASSERT_TRUE(session.WaitFor(ShowsText("В Ы Х О Д")));
  session.SendKeys({"Down", "Down", "Enter"});
  EXPECT_EQ(session.WaitForExit(), 0);
  EXPECT_EQ(session.SttyAfter(), session.SttyBefore());
}

TEST(RealTerminal, CtrlCThenAMenuMoveShowsTheBreakAndEndsWith130) {
  TmuxSession session(40, 25);
  ASSERT_TRUE(session.WaitFor(ShowsText("ВЫХОД")));
  // A break alone stops nothing: the game stops at the tone of the move.
  session.SendKeys({"C-c"});
  session.SendKeys({"Down"});
  ASSERT_TRUE(session.WaitFor(ShowsText("Hit any key to return to system")));
  // Both lines are in the colours of the moment, the marker's: they blink.
  EXPECT_TRUE(session.WaitFor(ShowsText("*Break*"), 3));
  session.SendKeys({"x"});
  EXPECT_EQ(session.WaitForExit(), 130);
  EXPECT_EQ(session.SttyAfter(), session.SttyBefore());
}

// Once the game has ended from the menu, the shell's own $? says 0. Typed
// while the game still runs, the command would be its keys.
void ExpectTheShellToSayStatus0(TmuxSession& session) {
  ASSERT_TRUE(
      session.WaitFor([&](const std::vector<std::string>&) { return session.GamePid() == 0; }));
  session.SendText("echo STATUS=$?");
  session.SendKeys({"Enter"});
  EXPECT_TRUE(session.WaitFor(ShowsText("STATUS=0")));
}

// Stops the game at the title with `signal_number` from outside, and
// brings it back with the shell's fg.
void StopThenFg(TmuxSession& session, int signal_number) {
  ASSERT_TRUE(session.WaitFor(ShowsText("ВЫХОД")));
  const int pid = session.GamePid();
  ASSERT_NE(pid, 0);
  kill(pid, signal_number);
  ASSERT_TRUE(session.WaitFor(ShowsText("Stopped")));
  EXPECT_EQ(session.GameState(), 'T');
  if (signal_number != SIGSTOP) {
    EXPECT_FALSE(Shows(session.Text(), "ВЫХОД"));  // the game gave the shell its screen back
  }
  session.SendText("fg");
  session.SendKeys({"Enter"});
}

TEST(RealTerminal, ASigintFromOutsideIsTheBreakAsCtrlCIs) {
  TmuxSession session(40, 25);
  ASSERT_TRUE(session.WaitFor(ShowsText("ВЫХОД")));
  const int pid = session.GamePid();
  ASSERT_NE(pid, 0);
  ASSERT_EQ(kill(pid, SIGINT), 0);
  // The signal and the keys reach the game by ways of their own: menu
  // moves, each with its tone, until one of them shows the Break.
  bool shown = false;
  for (int move = 0; move < 10 && !shown; ++move) {
    const bool down = move % 2 == 0;
    session.SendKeys({down ? "Down" : "Up"});
    const bool answered = session.WaitFor([&](const std::vector<std::string>& text) {
      shown = Shows(text, "Hit any key to return to system");
      return shown || Shows(text, down ? "◄♦►ИНФОРМАЦИЯ" : "◄♦►ИГРА");
    });
    ASSERT_TRUE(answered) << "the menu move " << move << " did nothing";
  }
  ASSERT_TRUE(shown) << "no Break message";
  session.SendKeys({"x"});
  EXPECT_EQ(session.WaitForExit(), 130);
  EXPECT_EQ(session.SttyAfter(), session.SttyBefore());
}

TEST(RealTerminal, CtrlZSuspendsAndFgRedrawsTheWholeScreen) {
  TmuxSession session(40, 25, TmuxSession::Launch::kInteractiveShell);
  ASSERT_TRUE(session.WaitFor(ShowsText("ВЫХОД")));
  session.SendKeys({"Down"});
  ASSERT_TRUE(session.WaitFor(ShowsText("◄♦►ИНФОРМАЦИЯ")));
  session.SendKeys({"C-z"});
  ASSERT_TRUE(session.WaitFor(ShowsText("Stopped")));
  EXPECT_EQ(session.GameState(), 'T');
  EXPECT_FALSE(Shows(session.Text(), "ВЫХОД"));  // the shell's own screen is back
  session.SendText("fg");
  session.SendKeys({"Enter"});
  std::vector<std::u32string> title = testing::GoldenRows("title_screen.chars");
  title[12].replace(12, 3, U"   ");  // item 2 is selected now
  title[14].replace(12, 3, U"◄♦►");
  EXPECT_TRUE(session.WaitFor(PictureIs(title, 40, 25)));
  session.SendKeys({"Down", "Enter"});
  ExpectTheShellToSayStatus0(session);
}

TEST(RealTerminal, ASigtstpSentToTheGameSuspendsItAsCtrlZDoes) {
  TmuxSession session(40, 25, TmuxSession::Launch::kInteractiveShell);
  StopThenFg(session, SIGTSTP);
  EXPECT_TRUE(session.WaitFor(PictureIs(testing::GoldenRows("title_screen.chars"), 40, 25)));
  session.SendKeys({"Down", "Down", "Enter"});
  ExpectTheShellToSayStatus0(session);
}

// A stop the game cannot see: the shell takes the terminal in its own
// modes, and `fg` must give the game its raw keys and its whole picture
// back.
TEST(RealTerminal, ASigstopThenFgGivesTheGameItsTerminalBack) {
  TmuxSession session(40, 25, TmuxSession::Launch::kInteractiveShell);
  StopThenFg(session, SIGSTOP);
  EXPECT_TRUE(session.WaitFor(PictureIs(testing::GoldenRows("title_screen.chars"), 40, 25)))
      << "the shell's text stayed over the picture";
  // One key, no Enter: it must reach the game at once.
  session.SendKeys({"Down"});
  std::vector<std::u32string> title = testing::GoldenRows("title_screen.chars");
  title[12].replace(12, 3, U"   ");
  title[14].replace(12, 3, U"◄♦►");
  EXPECT_TRUE(session.WaitFor(PictureIs(title, 40, 25))) << "the keys wait for Enter";
  session.SendKeys({"Down", "Enter"});
  ExpectTheShellToSayStatus0(session);
}

TEST(RealTerminal, WithoutSoundTheRulesUnrollAtTheSamePace) {
  TmuxSession session(80, 25, TmuxSession::Launch::kDirect, "SDL_AUDIODRIVER=no-such-driver ");
  ASSERT_TRUE(session.WaitFor(ShowsText("В Ы Х О Д")));
  // Timed from before the keys go out, so that a slow delivery can only
  // make the rules seem slower.
  const auto start = std::chrono::steady_clock::now();
  session.SendKeys({"Down", "Enter"});
  ASSERT_TRUE(session.WaitFor(ShowsText("С д е л а н о")));
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // 2 ticks for the choice, then a line a tick: the last line shows at
  // about 16 ticks, 0.88 s.
  EXPECT_GT(seconds, 0.75);
  EXPECT_LT(seconds, 10.0);         // generous: only a hang is wrong
  EXPECT_EQ(session.Stderr(), "");  // nothing while the game owns the terminal
  ASSERT_TRUE(session.SendKeyUntilShown("x", "В Ы Х О Д"));  // the menu ignores x
  session.SendKeys({"Down", "Enter"});                       // item 3, the exit
  EXPECT_EQ(session.WaitForExit(), 0);
  const std::string said = session.Stderr();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("no sound"), std::string::npos) << said;
}

TEST(RealTerminal, SigtermRestoresTheTerminal) {
  TmuxSession session(80, 25);
  ASSERT_TRUE(session.WaitFor(ShowsText("В Ы Х О Д")));
  session.SendKeys({"Enter"});
  ASSERT_TRUE(session.WaitFor(ShowsText("В А Ш   Х О Д")));
  const int pid = session.GamePid();
  ASSERT_NE(pid, 0);
  kill(pid, SIGTERM);
  EXPECT_EQ(session.WaitForExit(), 128 + SIGTERM);
  EXPECT_EQ(session.SttyAfter(), session.SttyBefore());
}

// A copy of the game that the user nobody can run, wherever the tree is.
class GameForNobody {
 public:
  GameForNobody() : folder_(testing::MakeTemporaryFolder("eir-nobody")) {
    std::filesystem::permissions(
        folder_, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                     std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                     std::filesystem::perms::others_exec);
    std::filesystem::copy_file(GameBinary(), path());
    CopyLeakSuppressions();
  }
  ~GameForNobody() { std::filesystem::remove_all(folder_); }
  GameForNobody(const GameForNobody&) = delete;
  GameForNobody& operator=(const GameForNobody&) = delete;

  std::string path() const { return folder_ + "/eight-in-a-row"; }
  // For the front of the game's command: the sanitizers' options with the
  // suppressions copied here, or nothing when the build has none.
  std::string environment() const { return environment_; }

 private:
  // A sanitized game reads the leak suppressions that LSAN_OPTIONS names,
  // and nobody cannot read them where a clone under /root keeps them: the
  // leaks it then reports would end the game with status 1.
  void CopyLeakSuppressions() {
    const char* options = std::getenv("LSAN_OPTIONS");
    const std::string_view key = "suppressions='";
    const std::string_view all = options != nullptr ? options : "";
    const std::size_t begin = all.find(key);
    if (begin == std::string_view::npos) {
      return;
    }
    const std::size_t path_begin = begin + key.size();
    const std::size_t path_end = all.find('\'', path_begin);
    if (path_end == std::string_view::npos) {
      return;
    }
    const std::string copy = folder_ + "/lsan.supp";
    std::filesystem::copy_file(std::string(all.substr(path_begin, path_end - path_begin)), copy);
    const std::string copied =
        std::string(all.substr(0, path_begin)) + copy + std::string(all.substr(path_end));
    environment_ = "LSAN_OPTIONS=" + ShellQuoted(copied) + " ";
  }

  std::string folder_;
  std::string environment_;
};

class AsAnotherUser : public ::testing::TestWithParam<bool> {};

// The game run as another user in a terminal that this user cannot open,
// as with su or runuser in another's terminal: here as nobody, in a pane
// of root's. Whether it ends by the exit item or by SIGTERM, the terminal
// is given back whole, not only its modes.
TEST_P(AsAnotherUser, TheTerminalIsGivenBackWhole) {
  if (getuid() != 0) {
    GTEST_SKIP() << "only root can run the game as nobody in a terminal of its own";
  }
  const passwd* nobody = getpwnam("nobody");
  ASSERT_NE(nobody, nullptr);
  const GameForNobody game;
  TmuxSession session(80, 25, TmuxSession::Launch::kDirect,
                      game.environment() + "setpriv --reuid=nobody --regid=" +
                          std::to_string(nobody->pw_gid) + " --clear-groups --inh-caps=-all ",
                      game.path());
  ASSERT_TRUE(session.WaitFor(ShowsText("В Ы Х О Д"))) << session.Stderr();
  // Full screen: the alternate screen, the cursor hidden, the keypad in
  // application mode.
  ASSERT_EQ(session.PaneFormat("#{alternate_on}#{cursor_flag}#{keypad_flag}"), "101");
  if (GetParam()) {
    const int pid = session.GamePid();
    ASSERT_NE(pid, 0);
    kill(pid, SIGTERM);
    EXPECT_EQ(session.WaitForExit(), 128 + SIGTERM);
  } else {
    session.SendKeys({"Down", "Down", "Enter"});
    EXPECT_EQ(session.WaitForExit(), 0);
  }
  EXPECT_EQ(session.SttyAfter(), session.SttyBefore());
  EXPECT_EQ(session.PaneFormat("#{alternate_on}"), "0") << "still on the alternate screen";
  EXPECT_EQ(session.PaneFormat("#{cursor_flag}"), "1") << "the cursor is still hidden";
  EXPECT_EQ(session.PaneFormat("#{keypad_flag}#{keypad_cursor_flag}"), "00")
      << "the keypad is still in application mode";
  // What is typed now is echoed in the terminal's own colours.
  session.SendText("e");
  ASSERT_TRUE(session.WaitFor(ShowsText("e")));
  for (const auto& row : session.Capture()) {
    for (const TerminalCell& cell : row) {
      if (cell.glyph == U"e") {
        EXPECT_EQ(cell.foreground, -1) << "the colours were not reset";
        EXPECT_EQ(cell.background, -1) << "the colours were not reset";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Endings, AsAnotherUser, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& by_signal) {
                           return by_signal.param ? "BySigterm" : "ByTheExitItem";
                         });

class Crash : public ::testing::TestWithParam<const char*> {};

// The handler writes what restores the terminal as it stands: vt100's
// description asks for delays ($<2>), which are no bytes to send.
TEST_P(Crash, RestoresTheTerminalBeforeItsDefaultAction) {
  TmuxSession session(80, 25, TmuxSession::Launch::kDirect,
                      std::string("TERM=") + GetParam() + " ");
  ASSERT_TRUE(session.WaitFor(ShowsText("В Ы Х О Д")));
  const int pid = session.GamePid();
  ASSERT_NE(pid, 0);
  kill(pid, SIGABRT);  // the sanitizers leave this one to the program
  EXPECT_EQ(session.WaitForExit(), 128 + SIGABRT);
  EXPECT_EQ(session.SttyAfter(), session.SttyBefore());
  EXPECT_TRUE(session.WaitFor([](const auto& text) { return !Shows(text, "В Ы Х О Д"); }, 5))
      << "the picture stayed";
  EXPECT_FALSE(Shows(session.Text(), "$<")) << "a delay was written as text";
}

INSTANTIATE_TEST_SUITE_P(Terminals, Crash, ::testing::Values("tmux-256color", "vt100"),
                         [](const ::testing::TestParamInfo<const char*>& type) {
                           return std::string(type.param) == "vt100" ? "vt100" : "tmux";
                         });

// A stack overflow leaves the handler of its SIGSEGV no stack but the one
// it has of its own: the terminal comes back all the same.
TEST(RealTerminal, AStackOverflowRestoresTheTerminal) {
#ifdef EIR_GAME_SANITIZED
  GTEST_SKIP() << "the sanitizers take SIGSEGV for their own reports";
#endif
  TmuxSession session(80, 25, TmuxSession::Launch::kDirect, "", EIR_OVERFLOW_PROBE);
  EXPECT_EQ(session.WaitForExit(), 128 + SIGSEGV) << session.Stderr();
  EXPECT_EQ(session.SttyAfter(), session.SttyBefore());
  EXPECT_EQ(session.PaneFormat("#{alternate_on}#{cursor_flag}#{keypad_flag}"), "010")
      << "the terminal was not given back";
}

TEST(RealTerminal, WhenTheTerminalGoesAwayTheGameEnds) {
  TmuxSession session(80, 25);
  ASSERT_TRUE(session.WaitFor(ShowsText("В Ы Х О Д")));
  session.SendKeys({"Enter"});
  ASSERT_TRUE(session.WaitFor(ShowsText("В А Ш   Х О Д")));
  const int pid = session.GamePid();
  ASSERT_NE(pid, 0);
  session.KillServer();
  // Ended: gone, or a zombie that nobody has reaped yet.
  bool ended = false;
  for (int i = 0; i < 500 && !ended; ++i) {
    SleepSeconds(0.02);
    const char state = ProcessState(pid);
    ended = state == '?' || state == 'Z';
  }
  EXPECT_TRUE(ended) << "the game is still running without its terminal";
}

TEST(RealTerminal, ATooSmallTerminalShowsANoticeUntilItGrows) {
  TmuxSession session(30, 20);
  ASSERT_TRUE(session.WaitFor(ShowsText("Увеличьте окно до 40 × 24")));
  EXPECT_TRUE(Shows(session.Text(), "Enlarge the window to 40 × 24"));
  session.SendKeys({"Enter"});  // held until the picture shows
  ASSERT_TRUE(session.WaitUntilInputRead());
  session.Resize(80, 24);
  EXPECT_TRUE(session.WaitFor(ShowsText("В А Ш   Х О Д")));
  const std::vector<std::u32string> game = testing::GoldenRows("game_screen.chars");
  EXPECT_TRUE(session.WaitFor(
      PictureIs(std::vector<std::u32string>(game.begin(), game.begin() + 24), 80, 24, 24)));
  EXPECT_FALSE(Shows(session.Text(), "Enlarge")) << "the notice stayed";
}

TEST(RealTerminal, ABurstOfRandomKeysLeavesItRunningAndResponsive) {
  TmuxSession session(80, 25);
  ASSERT_TRUE(session.WaitFor(ShowsText("В Ы Х О Д")));
  std::mt19937 random(4242);
  const std::vector<std::string> fragments = {"\x1b",   "\x1b[",    "\x1bO",    "\x1b[1;",
                                              "\x1b[A", "\x1b[15~", "\x1b[99",  "\x1bOP",
                                              "\x1b[M", "\xd0",     "\xd0\xb6", "\xff"};
  std::string burst;
  for (int i = 0; i < 3000; ++i) {
    if (random() % 5 == 0) {
      burst += fragments[random() % fragments.size()];
    } else {
      char c = static_cast<char>(32 + random() % 95);
      burst += c;
    }
  }
  // No Enter in it (keypad Enter is ESC O M), so that the burst cannot
  // choose a menu item and queue the rest behind the rules screen.
  for (std::size_t at = 0; (at = burst.find("\x1bOM", at)) != std::string::npos;) {
    burst[at + 2] = 'X';
  }
  for (std::size_t at = 0; at < burst.size(); at += 500) {
    session.SendText(burst.substr(at, 500));
  }
  ASSERT_TRUE(session.WaitUntilInputRead());
  EXPECT_NE(session.GamePid(), 0);
  // Still answering: Up twice selects item 1 wherever the marker was, Enter
  // plays. Sent again for as long as a slow game may still be at the burst,
  // whose keys fill the type-ahead queue.
  bool playing = false;
  for (int attempt = 0; attempt < 10 && !playing; ++attempt) {
    session.SendKeys({"Escape"});
    SleepSeconds(0.2);
    session.SendKeys({"Up", "Up", "Enter"});
    playing = session.WaitFor(ShowsText("В А Ш   Х О Д"), 3);
  }
  EXPECT_TRUE(playing) << [&] {
    std::string shown;
    for (const std::string& line : session.Text())
      shown += line + "\n";
    return shown;
  }();
}

// The menu item the marker stands at in an 80-column terminal: 1, 2 or
// 3, or 0 while it is hidden by its blink or not shown.
int MarkedItem(const std::vector<std::string>& text) {
  const char* items[] = {"◄ ♦ ► И Г Р А", "◄ ♦ ► И Н Ф О Р М А Ц И Я", "◄ ♦ ► В Ы Х О Д"};
  for (int item = 0; item < 3; ++item) {
    if (Shows(text, items[item])) {
      return item + 1;
    }
  }
  return 0;
}

// Waits for the marker to show, then gives the item it stands at.
int ItemOnceShown(TmuxSession& session) {
  int item = 0;
  session.WaitFor([&](const std::vector<std::string>& text) {
    item = MarkedItem(text);
    return item != 0;
  });
  return item;
}

// A burst of 1,200 menu moves, down and up, as held keys or a paste give
// them: what the type-ahead queue cannot take is dropped, so the menu
// moves at most 15 times after it (a second of tones), not for a minute.
TEST(RealTerminal, ABurstOfMenuMovesIsOverSoonAfterItEnds) {
  TmuxSession session(80, 25);
  ASSERT_TRUE(session.WaitFor(ShowsText("В Ы Х О Д")));
  std::string burst;
  for (int i = 0; i < 600; ++i) {
    burst += "\x1b[B\x1b[A";
  }
  for (std::size_t at = 0; at < burst.size(); at += 600) {
    session.SendText(burst.substr(at, 600));
  }
  // Once the burst is read, what the queue kept plays out at one tone a
  // move: the marker comes to rest, on however slow a machine, long before
  // the burst would have played out whole (a minute).
  ASSERT_TRUE(session.WaitUntilInputRead());
  std::set<int> items;
  const auto start = std::chrono::steady_clock::now();
  bool at_rest = false;
  while (!at_rest && std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
    items.clear();
    const auto window = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - window < std::chrono::milliseconds(1500)) {
      if (const int item = MarkedItem(session.Text()); item != 0) {
        items.insert(item);
      }
      SleepSeconds(0.02);
    }
    at_rest = items.size() == 1;
  }
  EXPECT_EQ(items.size(), 1U) << "the marker still moves";
}

TEST(RealTerminal, KeysThatTheGameIgnoresNeverEndIt) {
  TmuxSession session(80, 25);
  ASSERT_TRUE(session.WaitFor(ShowsText("В Ы Х О Д")));
  // Each on its own, so that each is one read of the terminal: Ctrl+A,
  // Shift+Up (Up, at the first item), Ctrl+Right and Shift+F3 change nothing.
  const char* ignored[] = {"C-a", "S-Up", "C-Right", "S-F3"};
  for (int i = 0; i < 500; ++i) {
    session.SendKeys({ignored[i % 4]});
  }
  ASSERT_TRUE(session.WaitUntilInputRead());
  ASSERT_NE(session.GamePid(), 0) << session.Stderr();
  EXPECT_EQ(ItemOnceShown(session), 1);
  session.SendKeys({"Down"});
  EXPECT_TRUE(
      session.WaitFor([](const std::vector<std::string>& text) { return MarkedItem(text) == 2; }));
}

TEST(RealTerminal, AltWithALetterOrDigitChangesNothing) {
  TmuxSession session(80, 25);
  ASSERT_TRUE(session.WaitFor(ShowsText("В Ы Х О Д")));
  // Alt+P is not Down, and not Esc followed by a P; then one Down, and
  // Enter chooses the rules (not the exit) however fast the keys were read.
  session.SendKeys({"M-p"});
  session.SendKeys({"M-P"});
  session.SendKeys({"Down"});
  session.SendKeys({"Enter"});
  ASSERT_TRUE(session.WaitFor(ShowsText("И Г Р А   ' В О С Е М Ь - В - Р Я Д У '")))
      << session.Stderr();
  ASSERT_TRUE(session.SendKeyUntilShown("Left", "В Ы Х О Д"));
  session.SendKeys({"Up"});
  session.SendKeys({"Enter"});
  ASSERT_TRUE(session.WaitFor(ShowsText("В А Ш   Х О Д")));
  // In a game Alt+letter is no Esc: the game goes on, and Enter puts an X.
  session.SendKeys({"M-q"});
  session.SendKeys({"M-x"});
  session.SendKeys({"M-1"});
  session.SendKeys({"Enter"});
  EXPECT_TRUE(session.WaitFor(
      [](const std::vector<std::string>& text) {
        const std::vector<std::u32string> picture = Picture(text, 80, 25);
        for (int r = 1; r <= 8; ++r) {
          for (int c = 1; c <= 8; ++c) {
            if (picture[static_cast<std::size_t>(2 * r + 2)]
                       [static_cast<std::size_t>(2 * c + 15)] == U'X') {
              return true;
            }
          }
        }
        return false;
      },
      5))
      << "Alt with a letter gave the game up";
}

// Keys the game has no use for go on from a wait for any key, as in the
// window: Ctrl with a letter, Ctrl+Space, and a sequence of a key that the
// game does not know. Ctrl+J is one of them, no Enter.
TEST(RealTerminal, CtrlLettersAndUnknownKeysAreAnyKey) {
  TmuxSession session(80, 25);
  ASSERT_TRUE(session.WaitFor(ShowsText("В Ы Х О Д")));
  const auto leave_the_rules_with = [&session](const auto& send) {
    session.SendKeys({"Enter"});  // item 2 stays selected: the rules again
    ASSERT_TRUE(session.WaitFor(ShowsText("И Г Р А   ' В О С Е М Ь - В - Р Я Д У '")));
    bool left = false;
    for (int attempt = 0; attempt < 60 && !left; ++attempt) {
      send();
      left = session.WaitFor(ShowsText("В Ы Х О Д"), 0.5);
    }
    EXPECT_TRUE(left);
  };
  session.SendKeys({"Down"});
  leave_the_rules_with([&] { session.SendKeys({"C-a"}); });
  leave_the_rules_with([&] { session.SendKeys({"C-Space"}); });
  leave_the_rules_with([&] { session.SendText("\x1b[99x"); });
  session.SendKeys({"Up", "Enter"});
  ASSERT_TRUE(session.WaitFor(ShowsText("В А Ш   Х О Д")));
  session.SendKeys({"C-j", "Right", "Enter"});
  const auto marks = [](const std::vector<std::string>& text) {
    std::u32string found;
    const std::vector<std::u32string> picture = Picture(text, 80, 25);
    for (int r = 1; r <= 8; ++r) {
      for (int c = 1; c <= 8; ++c) {
        const char32_t mark =
            picture[static_cast<std::size_t>(2 * r + 2)][static_cast<std::size_t>(2 * c + 15)];
        if (mark == U'X' || mark == U'O') {
          found += mark;
        }
      }
    }
    return found;
  };
  ASSERT_TRUE(session.WaitFor([&](const auto& text) { return marks(text).size() >= 2; }));
  const std::vector<std::string> text = session.Text();
  EXPECT_EQ(Picture(text, 80, 25)[4][19], U'X') << "Ctrl+J was taken for Enter";
  const std::u32string shown = marks(text);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), U'X'), 1);
}

// GNU screen, inside tmux: it passes SGR 90-97 on and drops 24-bit
// colour, so the game draws the 16 colours, whatever COLORTERM the
// emulator that started screen passed in; and it keeps no alternate
// screen, so the game clears its picture at the end. Screen keeps the
// window that the game ran in on show after it (zombie). Screen reads the
// locale for its encoding, and a run with none (as under CI) would mangle
// the game's UTF-8: -U says UTF-8, as a UTF-8 locale would.
TEST(RealTerminal, InGnuScreenThe16ColoursAndAClearedScreenAtTheEnd) {
  const std::string folder = testing::MakeTemporaryFolder("eir-screen");
  ASSERT_FALSE(folder.empty());
  {
    std::ofstream rc(folder + "/screenrc");
    // Ended with its terminal, rather than detached and left running.
    rc << "zombie qr\nstartup_message off\nautodetach off\n";
  }
  std::filesystem::create_directory(folder + "/sockets");
  std::filesystem::permissions(folder + "/sockets", std::filesystem::perms::owner_all);
  {
    TmuxSession session(80, 25, TmuxSession::Launch::kDirect,
                        "SCREENDIR=" + ShellQuoted(folder + "/sockets") +
                            " COLORTERM=truecolor screen -U -c " +
                            ShellQuoted(folder + "/screenrc") + " ");
    const std::vector<std::u32string> title = testing::GoldenRows("title_screen.chars");
    ASSERT_TRUE(session.WaitFor(PictureIs(title, 80, 25)));
    ExpectColoursMatch(session, "title_screen.colours", 80, 25, Palette::k16);
    session.SendKeys({"Down", "Down", "Enter"});
    EXPECT_TRUE(session.WaitFor([](const auto& text) { return !Shows(text, "╬"); }, 10))
        << "the picture stayed on the screen";
  }
  std::filesystem::remove_all(folder);
}

class WithoutAnAlternateScreen : public ::testing::TestWithParam<const char*> {};

TEST_P(WithoutAnAlternateScreen, TheScreenIsClearedAtTheEnd) {
  TmuxSession session(80, 25, TmuxSession::Launch::kDirect,
                      std::string("TERM=") + GetParam() + " ");
  ASSERT_TRUE(session.WaitFor(ShowsText("В Ы Х О Д")));
  session.SendKeys({"Down", "Down", "Enter"});
  EXPECT_EQ(session.WaitForExit(), 0);
  EXPECT_TRUE(session.WaitFor([](const auto& text) { return !Shows(text, "╬"); }, 5))
      << "the picture stayed on the screen";
  EXPECT_EQ(session.SttyAfter(), session.SttyBefore());
}

INSTANTIATE_TEST_SUITE_P(Terminals, WithoutAnAlternateScreen, ::testing::Values("linux", "vt100"));

struct StartUpFailure {
  const char* name;
  const char* environment;
  const char* says;
};

class CannotStart : public ::testing::TestWithParam<StartUpFailure> {};

// One line on standard error that says why, exit status 2, and the
// terminal as it was.
TEST_P(CannotStart, SaysWhyInOneLineAndEndsWithStatus2) {
#ifdef EIR_GAME_SANITIZED
  if (std::string_view(GetParam().environment).starts_with("prlimit --nofile")) {
    // Their checks of memory take a pipe, and report what they cannot check.
    GTEST_SKIP() << "the sanitizers need descriptors of their own";
  }
#endif
  TmuxSession session(80, 25, TmuxSession::Launch::kDirect, GetParam().environment);
  EXPECT_EQ(session.WaitForExit(), 2);
  const std::string said = session.Stderr();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_EQ(said.rfind("eight-in-a-row: ", 0), 0U) << said;
  EXPECT_NE(said.find(GetParam().says), std::string::npos) << said;
  EXPECT_EQ(session.SttyAfter(), session.SttyBefore());
}

INSTANTIATE_TEST_SUITE_P(
    Conditions, CannotStart,
    ::testing::Values(
        StartUpFailure{"unknown_terminal", "TERM=no-such-terminal ",
                       "the terminal type 'no-such-terminal' is not known"},
        StartUpFailure{"no_cursor_addressing", "TERM=dumb ", "cannot move its cursor"},
        // Too few file descriptors for the signal pipe, then for the rest of
        // the set-up.
        StartUpFailure{"four_descriptors", "prlimit --nofile=4 ", "cannot watch for signals"},
        StartUpFailure{"five_descriptors", "prlimit --nofile=5 ", "Too many open files"},
        StartUpFailure{"no_terminal", "</dev/null ", "must be a terminal"},
        // The terminal library's set-up would die of it before the game
        // could say why.
        StartUpFailure{"small_stack", "ulimit -s 100; ", "too small a stack (ulimit -s 100)"}),
    [](const ::testing::TestParamInfo<StartUpFailure>& failure) {
      return std::string(failure.param.name);
    });

// From the title into a game, back, and out by the exit item: status 0.
void PlayToTheExitItem(TmuxSession& session) {
  ASSERT_TRUE(session.WaitFor(ShowsText("В Ы Х О Д")));
  session.SendKeys({"Enter"});
  ASSERT_TRUE(session.WaitFor(ShowsText("В А Ш   Х О Д")));
  session.SendKeys({"Escape"});
  ASSERT_TRUE(session.WaitFor(ShowsText("В Ы Х О Д")));
  session.SendKeys({"Down", "Down", "Enter"});
  EXPECT_EQ(session.WaitForExit(), 0) << session.Stderr();
}

// The terminal is set up before the sound device's opening thread takes
// what is left.
TEST(RealTerminal, SixFileDescriptorsAreEnoughToPlay) {
#ifdef EIR_GAME_SANITIZED
  GTEST_SKIP() << "the sanitizers need descriptors of their own";
#endif
  TmuxSession session(80, 25, TmuxSession::Launch::kDirect, "prlimit --nofile=6 ");
  PlayToTheExitItem(session);
  // At most the game's own line about the sound: nothing from the
  // libraries.
  const std::string said = session.Stderr();
  EXPECT_LE(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_TRUE(said.empty() || said.rfind("eight-in-a-row: ", 0) == 0) << said;
}

TEST(RealTerminal, TheLeastStackIsEnoughToPlay) {
  TmuxSession session(80, 25, TmuxSession::Launch::kDirect,
                      "ulimit -s " + std::to_string(kLeastStackKiB) + "; ");
  PlayToTheExitItem(session);
}

// Under a limit on its memory the game either cannot be loaded at all (the
// loader's status 127), or plays, or says in one line that it ran out: the
// libraries report a want of memory as a missing terminal type or locale,
// and the game must not pass that on. The limits are found by bisection,
// since where they lie depends on the build and the libraries.
TEST(RealTerminal, TooLittleMemoryIsSaidAsSuch) {
#ifdef EIR_GAME_SANITIZED
  GTEST_SKIP() << "the sanitizers reserve address space of their own";
#endif
  struct Start {
    bool plays = false;
    int status = 0;
    std::string said;
  };
  const auto start_under = [](long kib) {
    TmuxSession session(80, 25, TmuxSession::Launch::kDirect,
                        "prlimit --as=" + std::to_string(kib * 1024) + " ");
    Start start;
    start.plays = session.WaitFor(
        [&](const std::vector<std::string>& rows) {
          return Shows(rows, "В Ы Х О Д") || !session.Stderr().empty();
        },
        30);
    start.plays = start.plays && session.Stderr().empty();
    if (start.plays) {
      session.SendKeys({"Down", "Down", "Enter"});
    }
    start.status = session.WaitForExit();
    start.said = session.Stderr();
    return start;
  };
  constexpr long kStepKib = 128;
  constexpr int kNotLoaded = 127;
  long not_loaded = 1024;  // KiB; the loader cannot even map the libraries
  long loaded = 1024 * 1024;
  ASSERT_EQ(start_under(not_loaded).status, kNotLoaded);
  ASSERT_TRUE(start_under(loaded).plays);
  while (loaded - not_loaded > kStepKib) {
    const long middle = (loaded + not_loaded) / 2;
    (start_under(middle).status == kNotLoaded ? not_loaded : loaded) = middle;
  }
  // From where the game loads up to where it plays.
  for (long kib = loaded; kib < loaded + 64 * kStepKib; kib += kStepKib) {
    const Start start = start_under(kib);
    if (start.plays) {
      EXPECT_EQ(start.status, 0) << kib << " KiB: " << start.said;
      return;
    }
    EXPECT_EQ(start.status, 2) << kib << " KiB: " << start.said;
    EXPECT_EQ(std::count(start.said.begin(), start.said.end(), '\n'), 1) << start.said;
    EXPECT_EQ(start.said.find("is not known"), std::string::npos) << kib << " KiB: " << start.said;
    EXPECT_EQ(start.said.find("installed"), std::string::npos) << kib << " KiB: " << start.said;
  }
  ADD_FAILURE() << "the game did not play with " << loaded + 64 * kStepKib << " KiB";
}

}  // namespace
}  // namespace eir::e2e
