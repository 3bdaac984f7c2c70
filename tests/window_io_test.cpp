// The window front end in this process, on SDL's dummy video driver: no
// display needed, events pushed into SDL's queue by the test.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "console/console.h"
#include "console/display/palette.h"
#include "console/ending.h"
#include "console/window/interrupt_watch.h"
#include "console/window/window_io.h"
#include "console/window/window_session.h"
#include "support/headless.h"
#include "window_golden.h"

namespace eir {
namespace {

using std::chrono::milliseconds;

// Asks for SDL's dummy driver before anything of SDL starts.
struct DummyVideoDriver {
  DummyVideoDriver() { setenv("SDL_VIDEODRIVER", "dummy", 1); }
};

class WindowIoTest : public ::testing::Test, private DummyVideoDriver {
 protected:
  void PushKey(SDL_Scancode scancode, SDL_Keycode sym) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = window.id();
    event.key.state = SDL_PRESSED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = sym;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  }

  Rgb PixelAt(int x, int y) {
    SDL_Surface* surface = SDL_GetWindowSurface(SDL_GetWindowFromID(window.id()));
    const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
    Uint32 pixel = 0;
    std::memcpy(&pixel, row + x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
    Uint8 red = 0;
    Uint8 green = 0;
    Uint8 blue = 0;
    SDL_GetRGB(pixel, surface->format, &red, &green, &blue);
    return {red, green, blue};
  }

  SdlVideo video;
  WindowSession window{video};
  SystemClock clock;
  WindowIo io{window, clock};
  std::vector<InputEvent> events;
};

TEST_F(WindowIoTest, ANonFutureDeadlineOnlyTakesWhatHasArrived) {
  io.WaitForInput(clock.Now(), events);
  EXPECT_TRUE(events.empty());
  PushKey(SDL_SCANCODE_DOWN, SDLK_DOWN);
  PushKey(SDL_SCANCODE_RETURN, SDLK_RETURN);
  io.WaitForInput(clock.Now() - milliseconds(1), events);
  EXPECT_EQ(events, (std::vector<InputEvent>{{InputEvent::Kind::kKey, keys::kDown},
                                             {InputEvent::Kind::kKey, keys::kEnter}}));
}

TEST_F(WindowIoTest, ALaterDeadlineWaitsForItWhenNothingArrives) {
  const Nanoseconds deadline = clock.Now() + milliseconds(120);
  io.WaitForInput(deadline, events);
  EXPECT_TRUE(events.empty());
  EXPECT_GE(clock.Now(), deadline);
}

TEST_F(WindowIoTest, AKeyEndsAWaitWithoutDeadline) {
  PushKey(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT);
  io.WaitForInput(std::nullopt, events);
  EXPECT_EQ(events, (std::vector<InputEvent>{{InputEvent::Kind::kPressOnly, {}}}));
}

TEST_F(WindowIoTest, ABurstOfKeysIsTakenWholeAndWhatTheQueueCannotHoldIsLost) {
  // Typed faster than the game reads them (a pasted or scripted burst, a
  // key held down): as on the text-mode keyboard, the queue keeps 15 and
  // the rest are lost, so that nothing plays on after the burst.
  for (int i = 0; i < 20; ++i) {
    PushKey(SDL_SCANCODE_DOWN, SDLK_DOWN);
  }
  PushKey(SDL_SCANCODE_RETURN, SDLK_RETURN);
  HeadlessBackend sound_and_clock;
  Console console(io, sound_and_clock.speaker(), clock);
  for (std::size_t i = 0; i < kTypeAheadKeys; ++i) {
    ASSERT_EQ(console.ReadKey(), keys::kDown) << "key " << i;
  }
  EXPECT_EQ(console.ReadKey(), "") << "a key beyond the queue came later";
}

TEST_F(WindowIoTest, AnInterruptIsAPressOfCtrlBreak) {
  SDL_Event interrupt{};
  interrupt.type = kInterruptEvent;
  ASSERT_EQ(SDL_PushEvent(&interrupt), 1);
  io.WaitForInput(std::nullopt, events);
  EXPECT_EQ(events, (std::vector<InputEvent>{{InputEvent::Kind::kBreak, {}}}));
}

TEST_F(WindowIoTest, TheCloseButtonEndsTheProgramWithStatusZero) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  try {
    io.WaitForInput(std::nullopt, events);
    FAIL() << "the wait went on";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.cause(), ProgramEnd::Cause::kEnded);
    EXPECT_EQ(end.exit_status(), 0);
  }
}

TEST_F(WindowIoTest, PresentShowsTheTextModesExactColoursInThe43Frame) {
  Screen screen;
  for (int column = 1; column <= kScreenColumns; ++column) {
    screen.at(1, column) = Cell{219, Attribute::Of(column % 16, 0)};  // █
  }
  io.Present(screen);
  // The default window is 960 x 720, all of it the frame: a cell is 24
  // pixels wide.
  for (int column = 1; column <= kScreenColumns; ++column) {
    const Rgb expected = kTextModeColours[static_cast<std::size_t>(column % 16)];
    EXPECT_EQ(PixelAt((column - 1) * 24 + 12, 10), expected) << "column " << column;
  }
  EXPECT_EQ(PixelAt(5 * 24 + 1, 0), (Rgb{0xAA, 0x55, 0x00})) << "brown";
  EXPECT_EQ(PixelAt(480, 700), (Rgb{0, 0, 0}));
}

}  // namespace
}  // namespace eir
