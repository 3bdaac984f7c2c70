// Drives the real window game on an Xvfb display of its own and prints
// what it costs: start-up to the first title frame, idle CPU at each wait,
// key to changed pixels, memory; and, given a second build of the game,
// the idle CPU of both in a game at two window sizes, side by side in
// interleaved runs. Figures only; nothing here passes or fails.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "measuring.h"
#include "support/process_stats.h"
#include "support/xvfb_server.h"

namespace {

using Clock = std::chrono::steady_clock;
using eir::bench::CpuMeter;
using eir::bench::Percentile;

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

void Sleep(double seconds) {
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

struct Colour {
  int red, green, blue;
  bool operator==(const Colour&) const = default;
};
constexpr Colour kBlue{0x00, 0x00, 0xAA};
constexpr Colour kLightCyan{0x55, 0xFF, 0xFF};
constexpr Colour kRed{0xAA, 0x00, 0x00};

// A window that is not all on the screen (or has gone) cannot be read
// back: the read gives nothing, instead of Xlib ending the benchmark.
int IgnoreError(Display* /*display*/, XErrorEvent* /*error*/) {
  return 0;
}

// Where dot `dot` of `dots` starts among `pixels`.
int FirstPixel(int dot, int dots, int pixels) {
  return (dot * pixels + dots - 1) / dots;
}

class Bench {
 public:
  // On a screen of `screen` ("WIDTHxHEIGHT").
  explicit Bench(const char* binary, const std::string& screen = "1280x1024") : server_(screen) {
    if (server_.display().empty()) {
      std::fprintf(stderr, "Xvfb did not start\n");
      std::exit(1);
    }
    display_ = XOpenDisplay(server_.display().c_str());
    XSetErrorHandler(IgnoreError);
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    started_ = Clock::now();
    game_ = fork();
    if (game_ == 0) {
      setenv("DISPLAY", server_.display().c_str(), 1);
      unsetenv("WAYLAND_DISPLAY");
      if (std::getenv("EIR_BENCH_SOUND") != nullptr) {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
      }
      const int null = open("/dev/null", O_RDWR);
      dup2(null, STDIN_FILENO);
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
      execl(binary, binary, static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~Bench() {
    kill(game_, SIGTERM);
    waitpid(game_, nullptr, 0);
    XCloseDisplay(display_);
  }

  Clock::time_point started() const { return started_; }
  pid_t game() const { return game_; }

  // Waits for the game's window to be mapped; gives the time it was.
  Clock::time_point WaitForMap() {
    for (;;) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type == MapNotify) {
        window_ = event.xmap.window;
        return Clock::now();
      }
    }
  }

  // Puts the game's window at the top left of the screen, so that all of
  // it can be read back, and gives it this size, as a user would (there
  // is no window manager to ask).
  void Resize(int width, int height) {
    XMoveResizeWindow(display_, window_, 0, 0, static_cast<unsigned>(width),
                      static_cast<unsigned>(height));
    XSync(display_, False);
    width_ = width;
    height_ = height;
  }

  // The colour of the first pixel of dot (x, y) of cell (row, column), in
  // the window's largest 4:3 frame.
  Colour CellDot(int row, int column, int x = 9, int y = 8) {
    const int frame_height = std::min(height_, width_ * 3 / 4);
    const int frame_width = std::min(width_, frame_height * 4 / 3);
    const int px = (width_ - frame_width) / 2 + FirstPixel((column - 1) * 18 + x, 720, frame_width);
    const int py = (height_ - frame_height) / 2 + FirstPixel((row - 1) * 16 + y, 400, frame_height);
    XImage* image = XGetImage(display_, window_, px, py, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) {
      return {-1, -1, -1};
    }
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return {static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
            static_cast<int>(pixel & 0xFF)};
  }

  // The one colour of all the pixels of a cell, or none when it has more;
  // in the 960 x 720 window.
  Colour CellColour(int row, int column) {
    const int left = ((column - 1) * 18 * 960 + 719) / 720;
    const int right = (column * 18 * 960 + 719) / 720;
    const int top = ((row - 1) * 16 * 720 + 399) / 400;
    const int bottom = (row * 16 * 720 + 399) / 400;
    XImage* image = XGetImage(display_, window_, left, top, static_cast<unsigned>(right - left),
                              static_cast<unsigned>(bottom - top), AllPlanes, ZPixmap);
    if (image == nullptr) {
      return {-1, -1, -1};
    }
    const unsigned long first = XGetPixel(image, 0, 0);
    bool uniform = true;
    for (int y = 0; y < bottom - top && uniform; ++y) {
      for (int x = 0; x < right - left && uniform; ++x) {
        uniform = XGetPixel(image, x, y) == first;
      }
    }
    XDestroyImage(image);
    if (!uniform) {
      return {-1, -1, -1};
    }
    return {static_cast<int>((first >> 16) & 0xFF), static_cast<int>((first >> 8) & 0xFF),
            static_cast<int>(first & 0xFF)};
  }

  template <typename Predicate>
  bool WaitFor(Predicate predicate, double seconds) {
    const auto give_up = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                            std::chrono::duration<double>(seconds));
    while (Clock::now() < give_up) {
      if (predicate()) {
        return true;
      }
    }
    return false;
  }

  void Key(KeySym keysym) {
    const KeyCode code = XKeysymToKeycode(display_, keysym);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    XFlush(display_);
  }

  // Percent of one core that the game (and the server) used over `seconds`
  // of waiting.
  std::pair<double, double> IdleCpuPercent(double seconds) {
    const CpuMeter meter({game_, server_.pid()});
    Sleep(seconds);
    const std::vector<double> percent = meter.PercentOfOneCore();
    return {percent[0], percent[1]};
  }

 private:
  eir::testing::XvfbServer server_;  // first, so that it ends last
  pid_t game_ = 0;
  Display* display_ = nullptr;
  Window window_ = 0;
  int width_ = 960;
  int height_ = 720;
  Clock::time_point started_;
};

struct IdleShare {
  double game = 0;    // percent of one core
  double server = 0;  // the X server's, in the same time
};

// A game just begun, waiting for the first move while its cursor blinks,
// in a window of `width` x `height`.
IdleShare IdleInAGame(const char* binary, int width, int height, double seconds) {
  Bench bench(binary, "2048x1536");
  bench.WaitForMap();
  // Once SDL has placed the window where it wants it.
  bench.WaitFor([&] { return bench.CellDot(23, 6) == kBlue; }, 10);
  bench.Resize(width, height);
  bench.WaitFor([&] { return bench.CellDot(23, 6) == kBlue; }, 10);
  bench.Key(XK_Return);
  bench.WaitFor([&] { return bench.CellDot(5, 18) == kLightCyan; }, 5);
  // The sound device closes half a second after the choice's tone.
  Sleep(1);
  const auto [game, server] = bench.IdleCpuPercent(seconds);
  return {game, server};
}

// The idle CPU in a game of `binary` and `before`, side by side: runs of
// one and the other in turn, so that both meet the same load.
void CompareIdleInAGame(const char* binary, const char* before) {
  constexpr int kRounds = 3;
  constexpr double kSeconds = 8;
  std::printf(
      "idle CPU in a game, waiting for a move (cursor blinking), this build against %s, "
      "medians of %d interleaved runs of %.0f s:\n",
      before, kRounds, kSeconds);
  for (const auto& [width, height] : {std::pair{960, 720}, std::pair{1920, 1440}}) {
    std::vector<double> game[2];
    std::vector<double> server[2];
    for (int round = 0; round < kRounds; ++round) {
      for (int which = 0; which < 2; ++which) {
        const IdleShare share = IdleInAGame(which == 0 ? binary : before, width, height, kSeconds);
        game[which].push_back(share.game);
        server[which].push_back(share.server);
      }
    }
    std::printf(
        "  %d x %d: %.3f %% of one core (X server %.3f %%); before: %.3f %% (X server %.3f "
        "%%)\n",
        width, height, Percentile(game[0], 50), Percentile(server[0], 50), Percentile(game[1], 50),
        Percentile(server[1], 50));
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s WINDOW_GAME_BINARY [THE_SAME_BUILT_BEFORE]\n", argv[0]);
    return 2;
  }
  std::printf("%s\n", std::getenv("EIR_BENCH_SOUND") != nullptr
                          ? "-- window, with sound (SDL's file-writing driver as the device)"
                          : "-- window, as the machine has it (here: no sound device, silent)");
  // The title screen is drawn in one piece: the banner bar at its bottom
  // (row 23, blue) shows when all of it does.
  std::vector<double> maps;
  std::vector<double> titles;
  for (int run = 0; run < 7; ++run) {
    Bench start(argv[1]);
    const Clock::time_point mapped = start.WaitForMap();
    start.WaitFor([&] { return start.CellDot(23, 6) == kBlue; }, 10);
    maps.push_back(Milliseconds(mapped - start.started()));
    titles.push_back(Milliseconds(Clock::now() - start.started()));
  }
  std::printf(
      "start-up (7 runs): window on the display after median %.1f ms, first title frame after "
      "median %.1f ms (fastest %.1f, slowest %.1f)\n",
      Percentile(maps, 50), Percentile(titles, 50), Percentile(titles, 0), Percentile(titles, 100));

  Bench bench(argv[1]);
  bench.WaitForMap();
  bench.WaitFor([&] { return bench.CellDot(23, 6) == kBlue; }, 10);

  Sleep(0.5);
  auto [game_cpu, server_cpu] = bench.IdleCpuPercent(5);
  std::printf(
      "idle CPU at the title menu (marker blinking): %.3f %% of one core (X server %.3f %%)\n",
      game_cpu, server_cpu);

  bench.Key(XK_Return);
  bench.WaitFor([&] { return bench.CellDot(5, 18) == kLightCyan; }, 5);
  Sleep(1);  // the sound device closes half a second after the choice's tone
  std::tie(game_cpu, server_cpu) = bench.IdleCpuPercent(5);
  std::printf(
      "idle CPU in a game, waiting for a move (cursor blinking): %.3f %% of one core (X server "
      "%.3f %%)\n",
      game_cpu, server_cpu);

  // The block cursor blinks: each move is timed only early in a phase in
  // which it shows, from the key to the new cell showing it and the old
  // one not.
  std::vector<double> latencies;
  int column = 18;
  int step = 2;
  while (latencies.size() < 300) {
    bench.WaitFor([&] { return bench.CellDot(5, column) == kBlue; }, 1);
    bench.WaitFor([&] { return bench.CellDot(5, column) == kLightCyan; }, 1);
    const auto phase_start = Clock::now();
    while (Clock::now() - phase_start < std::chrono::milliseconds(60) && latencies.size() < 300) {
      if (column + step > 32 || column + step < 18) {
        step = -step;
      }
      const int next = column + step;
      const auto sent = Clock::now();
      bench.Key(step > 0 ? XK_Right : XK_Left);
      const bool moved = bench.WaitFor(
          [&] { return bench.CellDot(5, next) == kLightCyan && bench.CellDot(5, column) == kBlue; },
          1);
      if (!moved) {
        break;
      }
      latencies.push_back(Milliseconds(Clock::now() - sent));
      column = next;
    }
  }
  std::printf(
      "key to changed pixels: median %.2f ms, 99th percentile %.2f ms, most %.2f ms (%zu "
      "cursor moves)\n",
      Percentile(latencies, 50), Percentile(latencies, 99), Percentile(latencies, 100),
      latencies.size());

  // Plays the first empty cell (a blank on blue) each turn until the
  // result box shows.
  bool result = false;
  for (int turn = 0; turn < 40 && !result; ++turn) {
    int target = -1;
    for (int cell = 0; cell < 64 && target < 0; ++cell) {
      const int row = 2 * (cell / 8 + 1) + 3;
      const int col = 2 * (cell % 8 + 1) + 16;
      const Colour colour = bench.CellColour(row, col);
      if (colour == kBlue || colour == kLightCyan) {
        target = cell;
      }
    }
    if (target < 0) {
      break;
    }
    // Typed, not poured in: like the text-mode keyboard, the game keeps
    // 15 keys that it has not read yet and loses the rest.
    std::vector<KeySym> keys;
    for (int i = 0; i < 7; ++i) {
      keys.insert(keys.end(), {XK_Up, XK_Left});
    }
    keys.insert(keys.end(), static_cast<std::size_t>(target / 8), XK_Down);
    keys.insert(keys.end(), static_cast<std::size_t>(target % 8), XK_Right);
    keys.push_back(XK_Return);
    for (const KeySym key : keys) {
      bench.Key(key);
      Sleep(0.005);
    }
    const int row = 2 * (target / 8 + 1) + 3;
    const int col = 2 * (target % 8 + 1) + 16;
    bench.WaitFor(
        [&] {
          result = bench.CellDot(10, 2) == kRed;
          const Colour colour = bench.CellColour(row, col);
          return result || !(colour == kBlue || colour == kLightCyan);
        },
        5);
    Sleep(0.05);
    result = result || bench.CellDot(10, 2) == kRed;
  }
  if (result) {
    Sleep(0.5);
    std::tie(game_cpu, server_cpu) = bench.IdleCpuPercent(5);
    std::printf(
        "idle CPU after a result, waiting for a key: %.3f %% of one core (X server %.3f %%)\n",
        game_cpu, server_cpu);
  } else {
    std::printf("idle CPU after a result: no result reached\n");
  }
  std::printf("peak resident memory: %.1f MiB\n",
              static_cast<double>(eir::testing::PeakKilobytes(bench.game())) / 1024.0);
  if (argc == 3) {
    CompareIdleInAGame(argv[1], argv[2]);
  }
  return 0;
}
