// The game in Debian's xterm as it is installed (TERM=xterm, no COLORTERM,
// its default bitmap font), on an X display of the test's own: the
// pixels of the title, read back, are the text screen's.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <set>
#include <stdexcept>

#include "support/screen_test_support.h"
#include "text/utf8.h"
#include "tmux_session.h"
#include "xterm_session.h"

namespace eir::e2e {
namespace {

// A golden colour letter's foreground and background, as RGB.
std::pair<Rgb, Rgb> ColoursOf(char letter) {
  for (const auto& [attribute, legend] : testing::GoldenLegend()) {
    if (legend == letter) {
      const Attribute a{attribute};
      return {kTextModeColours[static_cast<std::size_t>(a.foreground())],
              kTextModeColours[static_cast<std::size_t>(a.background())]};
    }
  }
  throw std::runtime_error(std::string("no such colour letter: ") + letter);
}

bool IsMarkerCell(int row, int column) {
  return (row == 13 || row == 15) && column >= 13 && column <= 15;
}

// The cells of rows 1..24 of the title, but the marker's, whose pixels are
// not of their cell's two colours alone: a colour of another mode, a
// pixel left behind.
int WrongCells(const XtermGame& xterm, const WindowShot& shot) {
  const std::vector<std::string> colours = testing::GoldenLines("title_screen.colours");
  int wrong = 0;
  for (int row = 1; row <= 24; ++row) {
    for (int column = 1; column <= 40; ++column) {
      if (IsMarkerCell(row, column)) {
        continue;
      }
      const auto [foreground, background] = ColoursOf(
          colours[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)]);
      const std::set<int> shown = xterm.ColoursOfCell(shot, row, column);
      const std::set<int> allowed = {Packed(foreground), Packed(background)};
      if (!std::includes(allowed.begin(), allowed.end(), shown.begin(), shown.end()) ||
          !shown.contains(Packed(background))) {
        ++wrong;
      }
    }
  }
  return wrong;
}

bool WaitForShot(XtermGame& xterm, const std::function<bool(const WindowShot&)>& holds,
                 double seconds = 10) {
  for (double waited = 0; waited < seconds; waited += 0.05) {
    if (holds(xterm.Shot())) {
      return true;
    }
    SleepSeconds(0.05);
  }
  return false;
}

TEST(Xterm, TheTitleShowsTheTextScreensColoursAndItsShadesDithered) {
  XtermGame xterm;
  ASSERT_TRUE(xterm.WaitForWindow());
  ASSERT_TRUE(
      WaitForShot(xterm, [&](const WindowShot& shot) { return WrongCells(xterm, shot) == 0; }))
      << WrongCells(xterm, xterm.Shot()) << " cells are not in the title's colours";
  // Each shade shows both of its colours: no bold font that fills it.
  const WindowShot shot = xterm.Shot();
  const std::vector<std::u32string> glyphs = testing::GoldenRows("title_screen.chars");
  const std::vector<std::string> colours = testing::GoldenLines("title_screen.colours");
  for (const char32_t shade : {U'░', U'▒', U'▓'}) {
    bool found = false;
    for (int row = 1; row <= 24 && !found; ++row) {
      for (int column = 1; column <= 40 && !found; ++column) {
        if (glyphs[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)] !=
            shade) {
          continue;
        }
        found = true;
        const auto [foreground, background] = ColoursOf(
            colours[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)]);
        EXPECT_GT(xterm.PixelsOf(shot, row, column, foreground), 0)
            << Utf8(std::u32string(1, shade));
        EXPECT_GT(xterm.PixelsOf(shot, row, column, background), 0)
            << Utf8(std::u32string(1, shade)) << " is solid";
      }
    }
    EXPECT_TRUE(found);
  }
}

TEST(Xterm, TheMarkerLeavesNothingBehindWhenItBlinksOff) {
  XtermGame xterm;
  ASSERT_TRUE(xterm.WaitForWindow());
  const auto [yellow, blue] = ColoursOf('B');
  const auto yellow_pixels = [&](const WindowShot& shot) {
    int count = 0;
    for (int column = 13; column <= 15; ++column) {
      count += xterm.PixelsOf(shot, 13, column, yellow);
    }
    return count;
  };
  // Shown: its glyphs, dozens of pixels; hidden: none at all.
  ASSERT_TRUE(WaitForShot(xterm, [&](const WindowShot& shot) { return yellow_pixels(shot) > 20; }))
      << "the marker never shows";
  WindowShot hidden;
  ASSERT_TRUE(WaitForShot(xterm, [&](const WindowShot& shot) {
    hidden = shot;
    return yellow_pixels(shot) < 10;
  })) << "the marker never blinks off";
  for (int column = 13; column <= 15; ++column) {
    EXPECT_EQ(xterm.ColoursOfCell(hidden, 13, column), std::set<int>{Packed(blue)})
        << "column " << column << " keeps something of the marker";
  }
}

TEST(Xterm, AResizeBelowTheLeastAndBackLeavesNoStaleCell) {
  XtermGame xterm;
  ASSERT_TRUE(xterm.WaitForWindow());
  ASSERT_TRUE(
      WaitForShot(xterm, [&](const WindowShot& shot) { return WrongCells(xterm, shot) == 0; }));
  const int green = Packed(ColoursOf('g').second);
  xterm.ResizeTo(30, 20);
  // The notice, in the terminal's own colours: nothing of the picture.
  ASSERT_TRUE(WaitForShot(xterm, [&](const WindowShot& shot) {
    for (const Rgb& pixel : shot.pixels) {
      if (Packed(pixel) == green) {
        return false;
      }
    }
    return !shot.pixels.empty();
  })) << "the picture stayed around the notice";
  xterm.ResizeTo(80, 25);
  EXPECT_TRUE(WaitForShot(
      xterm,
      [&](const WindowShot& shot) { return shot.width > 400 && WrongCells(xterm, shot) == 0; }))
      << WrongCells(xterm, xterm.Shot()) << " cells are stale or wrong";
}

}  // namespace
}  // namespace eir::e2e
