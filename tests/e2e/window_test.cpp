// The real window game under Xvfb: keys typed through the X server, the
// window's pixels read back and checked cell by cell against the
// hand-written golden screens, drawn with the font's glyphs.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "console/display/palette.h"
#include "console/process/stack_limit.h"
#include "console/screen.h"
#include "support/deaf_server.h"
#include "support/shell_quote.h"
#include "support/temporary_folder.h"
#include "text/cp866.h"
#include "window_golden.h"
#include "xvfb_session.h"

namespace eir::e2e {
namespace {

using testing::ExpectedCellDot;
using testing::ShellQuoted;

constexpr int kCellDotsWide = 18;
constexpr int kCellDotsHigh = 16;

// The first pixel of `pixels` that shows dot `dot` of `dots`.
int FirstPixel(int dot, int dots, int pixels) {
  return (dot * pixels + dots - 1) / dots;
}

// A screenshot read as the text screen it shows. The window keeps its
// default 960 x 720 here (no window manager resizes it), which is all of
// the 4:3 frame.
class Picture {
 public:
  explicit Picture(WindowShot shot) : shot_(std::move(shot)) {}

  bool valid() const { return shot_.width == 960 && shot_.height == 720; }

  // The colour of dot (x, y) of the 720 x 400, read at its first pixel.
  Rgb Dot(int x, int y) const {
    return shot_.at(FirstPixel(x, 720, shot_.width), FirstPixel(y, 400, shot_.height));
  }

  // Whether every pixel of the cell shows what the text mode shows for
  // `cell`; `cursor_lines` covers those scan lines in the foreground.
  bool CellShows(int row, int column, const Cell& cell, bool blink_shown = true,
                 std::optional<std::pair<int, int>> cursor_lines = std::nullopt) const {
    if (!valid()) {
      return false;  // no window, or not the one these cells are laid out for
    }
    const int dot_left = (column - 1) * kCellDotsWide;
    const int dot_top = (row - 1) * kCellDotsHigh;
    for (int py = FirstPixel(dot_top, 400, shot_.height);
         py < FirstPixel(dot_top + kCellDotsHigh, 400, shot_.height); ++py) {
      const int y = py * 400 / shot_.height - dot_top;
      for (int px = FirstPixel(dot_left, 720, shot_.width);
           px < FirstPixel(dot_left + kCellDotsWide, 720, shot_.width); ++px) {
        const int x = px * 720 / shot_.width - dot_left;
        const bool under_cursor =
            cursor_lines && y >= cursor_lines->first && y <= cursor_lines->second;
        const int colour =
            under_cursor ? cell.attribute.foreground() : ExpectedCellDot(cell, x, y, blink_shown);
        if (!(shot_.at(px, py) == kTextModeColours[static_cast<std::size_t>(colour)])) {
          return false;
        }
      }
    }
    return true;
  }

  // The code the cell shows, read back from its dots; blank for a cell of
  // one colour.
  std::uint8_t CodeAt(int row, int column) const {
    std::array<std::array<Rgb, 9>, 16> dots{};
    std::vector<Rgb> colours;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 9; ++x) {
        const Rgb dot = Dot((column - 1) * kCellDotsWide + 2 * x, (row - 1) * kCellDotsHigh + y);
        dots[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = dot;
        if (std::find(colours.begin(), colours.end(), dot) == colours.end()) {
          colours.push_back(dot);
        }
      }
    }
    if (colours.size() != 2) {
      return 32;
    }
    for (const Rgb& foreground : colours) {
      for (int code = 0; code < 256; ++code) {
        bool same = true;
        for (int y = 0; y < 16 && same; ++y) {
          for (int x = 0; x < 9 && same; ++x) {
            const bool lit =
                dots[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == foreground;
            same = lit == testing::CellDotLit(static_cast<std::uint8_t>(code), y, x);
          }
        }
        if (same) {
          return static_cast<std::uint8_t>(code);
        }
      }
    }
    return 0;
  }

  std::string Text(int row, int first = 1, int last = kScreenColumns) const {
    std::string text;
    for (int column = first; column <= last; ++column) {
      AppendUtf8(text, GlyphOf(CodeAt(row, column)));
    }
    return text;
  }

  bool Shows(const std::string& needle) const {
    if (!valid()) {
      return false;
    }
    for (int row = 1; row <= kScreenRows; ++row) {
      if (Text(row).find(needle) != std::string::npos) {
        return true;
      }
    }
    return false;
  }

 private:
  WindowShot shot_;
};

struct Mismatch {
  int row = 0;
  int column = 0;
};

// The cells of rows first..last that differ from `screen`, with the
// blinking ones in one phase for all (they blink in step) and the cursor
// cell, if any, with or without its block; columns 1..last_column.
std::vector<Mismatch> Differences(const Picture& picture, const Screen& screen, int first, int last,
                                  std::optional<std::pair<int, int>> cursor_cell = {},
                                  int last_column = kScreenColumns) {
  std::vector<Mismatch> best;
  for (const bool blink_shown : {true, false}) {
    std::vector<Mismatch> wrong;
    for (int row = first; row <= last; ++row) {
      for (int column = 1; column <= last_column; ++column) {
        const Cell& cell = screen.at(row, column);
        bool shows = picture.CellShows(row, column, cell, blink_shown);
        if (!shows && cursor_cell == std::pair{row, column}) {
          shows = picture.CellShows(row, column, cell, blink_shown, std::pair{0, 15});
        }
        if (!shows) {
          wrong.push_back({row, column});
        }
      }
    }
    if (blink_shown || wrong.size() < best.size()) {
      best = wrong;
    }
  }
  return best;
}

std::string Describe(const std::vector<Mismatch>& wrong) {
  std::string text = std::to_string(wrong.size()) + " cells differ:";
  for (std::size_t i = 0; i < wrong.size() && i < 8; ++i) {
    text += " (" + std::to_string(wrong[i].row) + "," + std::to_string(wrong[i].column) + ")";
  }
  return text;
}

// The marker on the title screen's first item: ◄ blinking yellow on blue.
const Cell kMarker{17, Attribute::Of(30, 1)};

// What the tests see of the game's window, and the waits on it.
class WindowWatch {
 public:
  explicit WindowWatch(XvfbSession& session) : session_(session) {}

  Picture Shot() { return Picture(session_.Shot()); }

  // Waits until rows first..last of the window show `screen`, at most
  // `seconds`; gives the last differences.
  std::vector<Mismatch> WaitForScreen(const Screen& screen, double seconds = 30, int first = 1,
                                      int last = kWindowRows,
                                      std::optional<std::pair<int, int>> cursor_cell = {}) {
    std::vector<Mismatch> wrong;
    for (double waited = 0; waited <= seconds; waited += 0.05) {
      const Picture picture = Shot();
      if (!picture.valid()) {
        wrong = {{0, 0}};
      } else {
        wrong = Differences(picture, screen, first, last, cursor_cell);
        if (wrong.empty()) {
          return wrong;
        }
      }
      SleepSeconds(0.05);
    }
    return wrong;
  }

  template <typename Predicate>
  bool WaitFor(Predicate predicate, double seconds = 30) {
    for (double waited = 0; waited <= seconds; waited += 0.05) {
      if (predicate(Shot())) {
        return true;
      }
      SleepSeconds(0.05);
    }
    return false;
  }

  // Waits for the title screen, and then for a turn of the marker's blink:
  // the window blinks only while the game waits for a key, so the menu is
  // then polling and has taken whatever came before.
  void WaitForTitle() {
    const std::vector<Mismatch> wrong = WaitForScreen(testing::GoldenScreen("title_screen"));
    ASSERT_TRUE(wrong.empty()) << "title screen: " << Describe(wrong);
    const bool shown = Shot().CellShows(13, 13, kMarker, true);
    ASSERT_TRUE(WaitFor([&](const Picture& p) { return p.CellShows(13, 13, kMarker, !shown); }, 5))
        << "the marker does not blink";
  }

 private:
  XvfbSession& session_;
};

class WindowGame : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(session.WaitForWindow()) << session.Stderr(); }

  XvfbSession session;
  WindowWatch watch{session};
};

TEST_F(WindowGame, TheTitleScreenMatchesItsGoldenCellByCellAndTheMarkerBlinks) {
  watch.WaitForTitle();
  EXPECT_TRUE(watch.Shot().valid()) << "the window is not 960 x 720";
  // The marker in both of its phases.
  EXPECT_TRUE(
      watch.WaitFor([](const Picture& p) { return p.CellShows(13, 13, kMarker, true); }, 5));
  EXPECT_TRUE(
      watch.WaitFor([](const Picture& p) { return p.CellShows(13, 13, kMarker, false); }, 5))
      << "the marker does not blink";
}

bool ResultBoxShown(const Picture& picture) {
  // The box's top left corner: █ in red on green.
  return picture.CellShows(10, 2, Cell{219, Attribute::Of(4, 2)});
}

// Where the board cell (row, column) shows on the screen.
std::pair<int, int> CellPosition(int row, int column) {
  return {2 * row + 3, 2 * column + 16};
}

// Whether the board cell is empty: a blank in light cyan on blue, or the
// block cursor over such a blank.
bool BoardCellEmpty(const Picture& picture, int row, int column) {
  const auto [y, x] = CellPosition(row, column);
  const Cell blank{32, Attribute::Of(11, 1)};
  return picture.CellShows(y, x, blank) || picture.CellShows(y, x, blank, true, std::pair{0, 15});
}

TEST_F(WindowGame, AGameRunsToItsResultAndShiftAloneGoesOn) {
  watch.WaitForTitle();
  session.Keys({"Return"});
  std::vector<Mismatch> wrong = watch.WaitForScreen(testing::GoldenScreen("game_screen"), 30, 1,
                                                    kWindowRows, CellPosition(1, 1));
  ASSERT_TRUE(wrong.empty()) << "game screen: " << Describe(wrong);

  // Takes the first empty cell each turn, until a result shows.
  bool result = false;
  for (int turn = 0; turn < 40 && !result; ++turn) {
    const Picture picture = watch.Shot();
    result = ResultBoxShown(picture);
    if (result) {
      break;
    }
    int target_row = 0;
    int target_column = 0;
    for (int cell = 0; cell < 64 && target_row == 0; ++cell) {
      if (BoardCellEmpty(picture, cell / 8 + 1, cell % 8 + 1)) {
        target_row = cell / 8 + 1;
        target_column = cell % 8 + 1;
      }
    }
    ASSERT_NE(target_row, 0) << "no empty cell and no result";
    std::vector<std::string> keys(7, "Up");
    keys.insert(keys.end(), 7, "Left");
    keys.insert(keys.end(), static_cast<std::size_t>(target_row - 1), "Down");
    keys.insert(keys.end(), static_cast<std::size_t>(target_column - 1), "Right");
    keys.push_back("Return");
    session.Keys(keys);
    ASSERT_TRUE(watch.WaitFor([&](const Picture& p) {
      return ResultBoxShown(p) || !BoardCellEmpty(p, target_row, target_column);
    })) << "the move to "
        << target_row << "," << target_column << " was not made";
  }
  ASSERT_TRUE(result) << "no result after 40 moves";

  // The box as drawn, left of the board (whose cells hold the game's
  // marks), whatever its message; the message is one of the game's results.
  Screen expected = testing::GoldenScreen("game_screen");
  testing::PutGolden(expected, "result_box", 9);
  const Picture picture = watch.Shot();
  std::vector<Mismatch> box = Differences(picture, expected, 9, 15, {}, 17);
  std::erase_if(box,
                [](const Mismatch& m) { return m.row == 12 && m.column >= 4 && m.column <= 15; });
  EXPECT_TRUE(box.empty()) << "result box: " << Describe(box);
  const auto shows_message = [&picture](const Text<12>& message) {
    for (int i = 0; i < 12; ++i) {
      const Cell cell{static_cast<std::uint8_t>(message[static_cast<std::size_t>(i)]),
                      Attribute::Of(15, 0)};
      if (!picture.CellShows(12, 4 + i, cell)) {
        return false;
      }
    }
    return true;
  };
  EXPECT_TRUE(shows_message(" МАТ О-ку ! "_cp866) || shows_message(" МАТ Х-ку ! "_cp866) ||
              shows_message(" ПОБЕДА X ! "_cp866) || shows_message(" ПОБЕДА O ! "_cp866) ||
              shows_message("   НИЧЬЯ .  "_cp866))
      << "no result message: '" << picture.Text(12, 4, 15) << "'";

  // Shift alone is a key press for the wait after the result, and queues
  // nothing for the menu.
  session.Keys({"shift"});
  watch.WaitForTitle();
  EXPECT_TRUE(session.Running());
}

TEST_F(WindowGame, TheExitItemEndsTheProgramWithStatusZero) {
  watch.WaitForTitle();
  session.Keys({"Down", "Down", "Return"});
  EXPECT_EQ(session.WaitForExit(), 0) << session.Stderr();
  EXPECT_EQ(session.Stderr(), "");
}

TEST(WindowStart, ASoundServerThatNeverAnswersDoesNotHoldTheExit) {
  testing::DeafServer deaf;
  ASSERT_TRUE(deaf.listening()) << deaf.error();
  GameStart start;
  start.environment = {{"SDL_AUDIODRIVER", "pulseaudio"}, {"PULSE_SERVER", deaf.address()}};
  XvfbSession session(start);
  ASSERT_TRUE(session.WaitForWindow()) << session.Stderr();
  WindowWatch watch(session);
  watch.WaitForTitle();
  // Two menu moves and the exit item, while the speaker waits on the
  // server: the farewell's pace, then at most the close's bound. Generous,
  // for a busy machine; the figure is printed.
  session.Keys({"Down", "Down", "Return"});
  const auto enter = std::chrono::steady_clock::now();
  EXPECT_EQ(session.WaitForExit(), 0) << session.Stderr();
  const double took =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - enter).count();
  std::printf("the exit took %.3f s after the exit item\n", took);
  EXPECT_LT(took, 2.0);
  EXPECT_EQ(session.Stderr(), "eight-in-a-row-window: no sound: the sound device did not answer\n");
}

class WindowSound : public ::testing::TestWithParam<const char*> {};

// The sound libraries complain on standard error when they find no device;
// the game keeps that quiet and says why it was silent in one line of its
// own, once the window is gone, that fits an 80-column terminal however
// long SDL's reason.
TEST_P(WindowSound, WhateverTheSoundDeviceStandardErrorGetsOneShortLineAtMost) {
  GameStart start;
  start.environment = {{"SDL_AUDIODRIVER", GetParam()}};
  XvfbSession session(start);
  ASSERT_TRUE(session.WaitForWindow()) << session.Stderr();
  WindowWatch watch(session);
  watch.WaitForTitle();
  session.Keys({"Down"});  // a tone: the speaker tries the device
  ASSERT_TRUE(watch.WaitFor([](const Picture& p) { return p.CellShows(15, 13, kMarker, true); }))
      << "the menu move did nothing";
  session.PressCloseButton();
  ASSERT_EQ(session.WaitForExit(), 0) << session.Stderr();
  const std::string errors = session.Stderr();
  EXPECT_LE(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  // ALSA may find a card where the test runs; a driver that does not exist
  // never opens, and that is said.
  if (std::string_view(GetParam()) != "alsa") {
    EXPECT_FALSE(errors.empty()) << "a silent game without its line";
  }
  if (!errors.empty()) {
    EXPECT_EQ(errors.rfind("eight-in-a-row-window: no sound", 0), 0U) << errors;
    EXPECT_LE(errors.size(), 81U) << errors;  // with its line end
  }
}

INSTANTIATE_TEST_SUITE_P(Drivers, WindowSound,
                         ::testing::Values("alsa", "none-such-driver, none-such-driver-2 at all"),
                         [](const ::testing::TestParamInfo<const char*>& driver) {
                           return std::string(driver.index == 0 ? "alsa" : "unknown");
                         });

// With standard error closed (`2>&-`), the next file a library opens would
// be descriptor 2, and what it says on standard error would go into that
// file (the display's connection, a sound device): standard error is
// /dev/null instead.
TEST(WindowStart, AClosedStandardErrorIsNeverAFileOfALibrary) {
  GameStart start;
  start.stderr_closed = true;
  XvfbSession session(start);
  ASSERT_TRUE(session.WaitForWindow());
  const std::string link = "/proc/" + std::to_string(session.game_pid()) + "/fd/2";
  char target[4096];
  const ssize_t length = readlink(link.c_str(), target, sizeof target);
  EXPECT_EQ(length > 0 ? std::string(target, static_cast<std::size_t>(length)) : "(closed)",
            "/dev/null");
  session.Keys({"Down", "Down", "Return"});
  EXPECT_EQ(session.WaitForExit(), 0);
}

class WindowBreak : public WindowGame, public ::testing::WithParamInterface<const char*> {};

TEST_P(WindowBreak, StopsAtTheNextToneAndEndsWithStatus130) {
  watch.WaitForTitle();
  session.Keys({GetParam(), "Down"});  // Down asks for a tone
  EXPECT_TRUE(watch.WaitFor([](const Picture& p) {
    return p.Shows("*Break*") && p.Shows("Hit any key to return to system");
  })) << "no Break message";
  EXPECT_TRUE(session.Running());
  session.Keys({"Return"});
  EXPECT_EQ(session.WaitForExit(), 130) << session.Stderr();
}

INSTANTIATE_TEST_SUITE_P(Keys, WindowBreak, ::testing::Values("ctrl+c", "ctrl+Pause"),
                         [](const ::testing::TestParamInfo<const char*>& key) {
                           return std::string(key.index == 0 ? "CtrlC" : "CtrlBreak");
                         });

TEST_F(WindowGame, TheCloseButtonEndsTheProgramAtOnceWithStatusZero) {
  watch.WaitForTitle();
  session.PressCloseButton();
  EXPECT_EQ(session.WaitForExit(), 0) << session.Stderr();
}

TEST_F(WindowGame, TheCloseButtonAlsoEndsTheRulesWhileTheyPlayTheirTones) {
  watch.WaitForTitle();
  session.Keys({"Down", "Return"});
  ASSERT_TRUE(watch.WaitFor([](const Picture& p) { return !p.Shows("ВЫХОД"); }));
  session.PressCloseButton();
  EXPECT_EQ(session.WaitForExit(), 0) << session.Stderr();
}

TEST_F(WindowGame, TheCloseButtonAlsoEndsTheWaitAfterABreak) {
  watch.WaitForTitle();
  session.Keys({"ctrl+c", "Down"});
  ASSERT_TRUE(watch.WaitFor([](const Picture& p) { return p.Shows("*Break*"); }));
  session.PressCloseButton();
  EXPECT_EQ(session.WaitForExit(), 0) << session.Stderr();
}

TEST_F(WindowGame, FullScreenOnAndOffShowsTheWholePictureAgain) {
  watch.WaitForTitle();
  const Screen title = testing::GoldenScreen("title_screen");
  // With no window manager the window keeps its size on the display, and
  // a picture laid out for the whole screen shows only in part.
  session.Keys({"F11"});
  ASSERT_TRUE(watch.WaitFor(
      [&](const Picture& p) { return p.valid() && !Differences(p, title, 1, kWindowRows).empty(); },
      10))
      << "F11 changed nothing";
  session.Keys({"F11"});
  const std::vector<Mismatch> wrong = watch.WaitForScreen(title, 10);
  EXPECT_TRUE(wrong.empty()) << "after full screen: " << Describe(wrong);
}

TEST_F(WindowGame, ASigintFromOutsideIsTheBreakAsCtrlCIs) {
  watch.WaitForTitle();
  ASSERT_EQ(kill(session.game_pid(), SIGINT), 0);
  // The signal and the keys reach the game by ways of their own: menu
  // moves, each with its tone, until one of them shows the Break.
  const auto break_shown = [](const Picture& p) {
    return p.Shows("*Break*") && p.Shows("Hit any key to return to system");
  };
  bool shown = false;
  for (int move = 0; move < 10 && !shown; ++move) {
    const bool down = move % 2 == 0;
    session.Keys({down ? "Down" : "Up"});
    const int marker_row = down ? 15 : 13;
    const bool answered = watch.WaitFor([&](const Picture& p) {
      shown = break_shown(p);
      return shown || p.CellShows(marker_row, 13, kMarker, true);
    });
    ASSERT_TRUE(answered) << "the menu move " << move << " did nothing";
  }
  ASSERT_TRUE(shown) << "no Break message";
  EXPECT_TRUE(session.Running());
  session.Keys({"Return"});
  EXPECT_EQ(session.WaitForExit(), 130) << session.Stderr();
}

enum class Loss { kServerEnds, kWindowKilled, kWindowClosedFromOutside };

class DisplayLoss : public WindowGame, public ::testing::WithParamInterface<Loss> {};

TEST_P(DisplayLoss, SaysSoInOneLineAndEndsAsALostTerminalDoes) {
  watch.WaitForTitle();
  switch (GetParam()) {
    case Loss::kServerEnds:
      session.EndServer();
      break;
    case Loss::kWindowKilled:
      session.KillWindow();
      break;
    case Loss::kWindowClosedFromOutside:
      session.CloseWindowFromOutside();
      break;
  }
  EXPECT_EQ(session.WaitForExit(), 1);
  EXPECT_EQ(session.Stderr(), GetParam() == Loss::kWindowClosedFromOutside
                                  ? "eight-in-a-row-window: the window was closed by another "
                                    "program\n"
                                  : "eight-in-a-row-window: the display went away\n");
}

INSTANTIATE_TEST_SUITE_P(Ways, DisplayLoss,
                         ::testing::Values(Loss::kServerEnds, Loss::kWindowKilled,
                                           Loss::kWindowClosedFromOutside),
                         [](const ::testing::TestParamInfo<Loss>& loss) {
                           switch (loss.param) {
                             case Loss::kServerEnds:
                               return std::string("ServerEnds");
                             case Loss::kWindowKilled:
                               return std::string("WindowKilled");
                             case Loss::kWindowClosedFromOutside:
                               return std::string("WindowClosedFromOutside");
                           }
                           return std::string("unknown");
                         });

// The exit status and the lines on standard error of the game started by
// `shell_before` (a shell's commands, or settings) with no display at all.
struct Ending {
  int status = -1;
  std::vector<std::string> lines;
};

Ending StartWithoutADisplay(const std::string& shell_before) {
  const std::string errors = testing::MakeTemporaryFolder("eir-nodisplay") + "/stderr";
  const std::string command = shell_before + " env -u DISPLAY -u WAYLAND_DISPLAY " +
                              "SDL_AUDIODRIVER=dummy " + ShellQuoted(EIR_WINDOW_BINARY) +
                              " </dev/null >/dev/null 2>" + ShellQuoted(errors);
  const int status = std::system(command.c_str());
  Ending ending;
  ending.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream file(errors);
  for (std::string line; std::getline(file, line);) {
    ending.lines.push_back(line);
  }
  std::filesystem::remove_all(std::filesystem::path(errors).parent_path());
  return ending;
}

TEST(WindowStart, WithoutADisplayItSaysSoInOneLineAndEndsWithStatus2) {
  const Ending ending = StartWithoutADisplay("");
  EXPECT_EQ(ending.status, 2);
  ASSERT_EQ(ending.lines.size(), 1U);
  EXPECT_EQ(ending.lines[0].rfind("eight-in-a-row-window: ", 0), 0U) << ending.lines[0];
}

// The libraries' set-up would die of a segmentation fault before the game
// could say why.
TEST(WindowStart, WithTooSmallAStackItSaysSoInOneLineAndEndsWithStatus2) {
  const Ending ending = StartWithoutADisplay("ulimit -s 100 &&");
  EXPECT_EQ(ending.status, 2);
  ASSERT_EQ(ending.lines.size(), 1U);
  EXPECT_EQ(ending.lines[0], "eight-in-a-row-window: too small a stack (ulimit -s 100): it needs " +
                                 std::to_string(kLeastStackKiB) + " KiB");
}

TEST(WindowStart, WithTheLeastStackItPlays) {
  GameStart start;
  start.stack_kib = kLeastStackKiB;
  XvfbSession session(start);
  ASSERT_TRUE(session.WaitForWindow()) << session.Stderr();
  WindowWatch watch(session);
  watch.WaitForTitle();
  session.Keys({"Return"});
  const std::vector<Mismatch> wrong = watch.WaitForScreen(testing::GoldenScreen("game_screen"), 30,
                                                          1, kWindowRows, CellPosition(1, 1));
  ASSERT_TRUE(wrong.empty()) << "game screen: " << Describe(wrong);
  session.Keys({"Escape"});
  watch.WaitForTitle();
  session.Keys({"Down", "Down", "Return"});
  EXPECT_EQ(session.WaitForExit(), 0) << session.Stderr();
}

}  // namespace
}  // namespace eir::e2e
