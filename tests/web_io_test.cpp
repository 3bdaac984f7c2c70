// The browser's Io on a page of the test's own: what goes onto the canvas,
// where the canvas goes, how long the page is asked to sleep, and the keys
// it hears.
#include "console/web/web_io.h"

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <vector>

#include "console/display/palette.h"
#include "console/keys.h"
#include "support/set_clock.h"
#include "window_golden.h"

namespace eir {
namespace {

using std::chrono::milliseconds;

using TestClock = testing::SetClock;

// A page that keeps the canvas's pixels, and whose sleeps pass the test's
// clock on to their end, or to the next event the test has scripted.
class TestPage final : public Page {
 public:
  // The canvas holds four bytes for each of the 720 by 400 dots and begins all zero, so a dot that
  // was never put reads as black.
  explicit TestPage(TestClock& clock) : clock_(clock), canvas(720 * 400 * 4) {}

  PixelSize WindowSize() override { return window; }
  void PlaceCanvas(const PixelRect& frame) override { frames.push_back(frame); }
  // The picture always spans the whole canvas, whatever the area. Only the dots inside the area
  // are copied, so a change that WebIo leaves out of its area stays stale here and shows up when
  // the pixels are compared.
  void PutDots(const DotRect& area, std::span<const std::uint8_t> picture) override {
    puts.push_back(area);
    ASSERT_EQ(picture.size(), canvas.size());
    for (int y = area.y; y < area.y + area.height; ++y) {
      for (int x = area.x; x < area.x + area.width; ++x) {
        for (int byte = 0; byte < 4; ++byte) {
          const auto at = static_cast<std::size_t>((y * 720 + x) * 4 + byte);
          canvas[at] = picture[at];
        }
      }
    }
  }
  void ShowMeaning(std::string_view description) override { meanings.emplace_back(description); }
  // With a timeout, the sleep ends at the first scripted event if that is due by then, and
  // otherwise runs its full length. Without one, only a scripted event can end it. One sleep
  // delivers one event at most, and an event whose time has already passed arrives at once without
  // turning the clock back.
  void Sleep(std::optional<milliseconds> timeout) override {
    sleeps.push_back(timeout);
    if (!scripted.empty() && (!timeout || scripted.front().first <= clock_.now + *timeout)) {
      clock_.now = std::max(clock_.now, scripted.front().first);
      arrived.push_back(scripted.front().second);
      scripted.pop_front();
    } else if (timeout) {
      clock_.now += *timeout;
    } else {
      // Nothing could ever end this sleep, so it throws and the test fails instead of hanging.
      throw std::logic_error("the page would sleep for ever");
    }
  }
  std::optional<PageEvent> NextEvent() override {
    if (arrived.empty()) {
      return std::nullopt;
    }
    PageEvent event = arrived.front();
    arrived.pop_front();
    return event;
  }

  Rgb Pixel(int x, int y) const {
    const auto at = static_cast<std::size_t>((y * 720 + x) * 4);
    return {canvas[at], canvas[at + 1], canvas[at + 2]};
  }

  // Already 4 to 3, so in the tests that leave it alone the frame can fill the window without
  // margins.
  PixelSize window{960, 720};
  std::vector<PixelRect> frames;
  std::vector<DotRect> puts;
  std::vector<std::optional<milliseconds>> sleeps;  // their timeouts
  std::vector<std::string> meanings;
  // Events that NextEvent hands out in order, without any sleep; a test may push here directly.
  std::deque<PageEvent> arrived;
  // Events with the clock time they come at. Sleep looks only at the front one, so they must be
  // pushed in order of time.
  std::deque<std::pair<Nanoseconds, PageEvent>> scripted;

 private:
  TestClock& clock_;
  std::vector<std::uint8_t> canvas;
};

PageEvent KeyDown(std::string code, std::string key) {
  return {PageEvent::Kind::kKeyDown, BrowserKey{std::move(code), std::move(key)}, {}};
}

class WebIoTest : public ::testing::Test {
 protected:
  TestClock clock;
  TestPage page{clock};
};

TEST_F(WebIoTest, TheCanvasFillsTheLargestFourByThreeFrameAndFollowsTheWindow) {
  page.window = {1000, 600};
  WebIo io(page, clock);
  // The constructor alone places the canvas, before any screen is presented.
  ASSERT_EQ(page.frames.size(), 1U);
  // The height is the limit here: 600 lines allow a width of 800, and the 200 left over are split
  // into 100 on each side.
  EXPECT_EQ(page.frames[0], (PixelRect{100, 0, 800, 600}));

  page.window = {800, 900};
  page.arrived.push_back({PageEvent::Kind::kResized, {}, {}});
  std::vector<InputEvent> events;
  // The deadline is the present moment, so the wait has only to take in what has already arrived.
  // The resize is dealt with inside WebIo and must not come out as input.
  io.WaitForInput(clock.now, events);
  ASSERT_EQ(page.frames.size(), 2U);
  // Now the width is the limit: 800 across allow a height of 600, which leaves 150 above and
  // below.
  EXPECT_EQ(page.frames[1], (PixelRect{0, 150, 800, 600}));
  EXPECT_TRUE(events.empty());
}

TEST_F(WebIoTest, TheCanvasShowsTheScreenDotByDotAndThenOnlyWhatChanged) {
  WebIo io(page, clock);
  Screen screen = testing::GoldenScreen("title_screen");
  io.Present(screen);
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 720; ++x) {
      const Cell& cell = screen.at(y / 16 + 1, x / 18 + 1);
      const int colour = testing::ExpectedCellDot(cell, x % 18, y % 16);
      ASSERT_EQ(page.Pixel(x, y), kTextModeColours[static_cast<std::size_t>(colour)])
          << x << "," << y;
    }
  }

  page.puts.clear();
  screen.at(5, 18).code = 'X';
  screen.at(5, 19).code = 'O';
  io.Present(screen);
  EXPECT_EQ(page.puts, (std::vector<DotRect>{{17 * 18, 4 * 16, 2 * 18, 16}}));
  page.puts.clear();
  io.Present(screen);
  EXPECT_TRUE(page.puts.empty());
}

TEST_F(WebIoTest, APageWithNothingBlinkingSleepsUntilTheDeadlineOnly) {
  WebIo io(page, clock);
  io.Present(Screen{});
  std::vector<InputEvent> events;
  io.WaitForInput(milliseconds(1000), events);
  ASSERT_EQ(page.sleeps.size(), 1U);
  EXPECT_EQ(page.sleeps[0], milliseconds(1000));
  EXPECT_EQ(clock.now, milliseconds(1000));
}

TEST_F(WebIoTest, ABlinkingCellWakesThePageAtEachTurnAndRedrawsOnlyItsCells) {
  WebIo io(page, clock);
  Screen screen;
  screen.at(13, 13) = Cell{17, Attribute::Of(30, 1)};
  io.Present(screen);
  // Forgets what the first Present drew, so that only the redraws made during the wait are
  // counted.
  page.puts.clear();
  std::vector<InputEvent> events;
  // 16 frames of 70 Hz a phase: turns at 228.6, 457.1, 685.7 and 914.3 ms.
  io.WaitForInput(milliseconds(1000), events);
  // Four sleeps end at the turns, and the fifth runs the remaining 85.7 ms to the deadline; the
  // next turn, at 1142.9 ms, lies beyond it.
  EXPECT_EQ(page.sleeps.size(), 5U);
  EXPECT_EQ(page.puts, std::vector<DotRect>(4, DotRect{12 * 18, 12 * 16, 18, 16}));
  EXPECT_TRUE(events.empty());
}

TEST_F(WebIoTest, AKeyWakesTheWaitAndABurstComesWholeForTheQueueToDropWhatItCannotHold) {
  WebIo io(page, clock);
  io.Present(Screen{});
  page.scripted.push_back({milliseconds(50), KeyDown("ArrowUp", "ArrowUp")});
  std::vector<InputEvent> events;
  // There is no deadline and nothing blinks, so only the scripted key can end this wait.
  io.WaitForInput(std::nullopt, events);
  EXPECT_EQ(events, (std::vector<InputEvent>{{InputEvent::Kind::kKey, keys::kUp}}));
  EXPECT_EQ(clock.now, milliseconds(50));

  events.clear();
  for (int i = 0; i < 20; ++i) {
    page.arrived.push_back(KeyDown("KeyA", "a"));
  }
  // One call has to empty the page's queue: WebIo passes on all 20 keys and sets no limit of its
  // own.
  io.WaitForInput(clock.now, events);
  EXPECT_EQ(events.size(), 20U);
  EXPECT_TRUE(page.arrived.empty());
}

TEST_F(WebIoTest, TheScreensMeaningGoesToThePageWhenItChangesAndATapIsReadOnIt) {
  WebIo io(page, clock);
  const Screen title = testing::GoldenScreen("title_screen");
  io.Present(title);
  io.Present(title);
  ASSERT_EQ(page.meanings.size(), 1U);
  EXPECT_NE(page.meanings[0].find("\"screen\":\"title\""), std::string::npos);
  // The marker's blink redraws the canvas and tells the page nothing new.
  std::vector<InputEvent> events;
  io.WaitForInput(milliseconds(1000), events);
  EXPECT_EQ(page.meanings.size(), 1U);

  // A tap on the last item, with the first one marked.
  page.arrived.push_back({PageEvent::Kind::kTapped, {}, DotPoint{20 * 18, 16 * 16 + 8}});
  io.WaitForInput(clock.now, events);
  // Dot (360, 264) lies in row 17, column 21. The tap becomes the key presses that move the marker
  // there, two steps down. The vector was not cleared after the wait before, so this also shows
  // that the blinking produced no input.
  EXPECT_EQ(events, (std::vector<InputEvent>{{InputEvent::Kind::kKey, keys::kDown},
                                             {InputEvent::Kind::kKey, keys::kDown}}));
  io.Present(testing::GoldenScreen("info_screen"));
  ASSERT_EQ(page.meanings.size(), 2U);
  EXPECT_NE(page.meanings[1].find("\"screen\":\"rules\""), std::string::npos);
}

}  // namespace
}  // namespace eir
