/*
 * Runs the game inside an xterm on a private X server and reads the colours of its character cells
 * back from the window's pixels. The constructor connects and starts xterm; WaitForWindow must
 * then succeed before a shot, a resize or a cell lookup, since it sets the window and the cell
 * size they all use.
 */
#include "xterm_session.h"

#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "tmux_session.h"

namespace eir::e2e {
namespace {

// xterm's border around the text, in pixels.
constexpr int kBorder = 2;

}  // namespace

// Red 170, green 85, blue 0 give 0xAA5500.
int Packed(Rgb rgb) {
  return (rgb.red << 16) | (rgb.green << 8) | rgb.blue;
}

XtermGame::XtermGame() {
  if (server_.display().empty()) {
    throw std::runtime_error("Xvfb did not start");
  }
  display_ = XOpenDisplay(server_.display().c_str());
  if (display_ == nullptr) {
    throw std::runtime_error("cannot connect to Xvfb");
  }
  xterm_ = fork();
  if (xterm_ == 0) {
    // Set after the fork, so the test's own environment stays as it was.
    setenv("DISPLAY", server_.display().c_str(), 1);
    setenv("LANG", "C.UTF-8", 1);
    unsetenv("COLORTERM");
    unsetenv("NO_COLOR");
    unsetenv("TMUX");  // a multiplexer the tests run in is none of the game's
    unsetenv("STY");
    const std::string game = GameBinary();
    execlp("xterm", "xterm", "-geometry", "80x25", "-e", game.c_str(), static_cast<char*>(nullptr));
    // Reached only when the exec fails; _exit keeps the child from running the test process's exit
    // handlers.
    _exit(127);
  }
}

XtermGame::~XtermGame() {
  // After a failed fork this is -1, and kill(-1) would signal every process it may.
  if (xterm_ > 0) {
    kill(xterm_, SIGKILL);
    waitpid(xterm_, nullptr, 0);
  }
  XCloseDisplay(display_);
}

bool XtermGame::WaitForWindow() {
  // The pauses alone add up to 30 seconds.
  for (int i = 0; i < 1500 && window_ == 0; ++i) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count);
    for (unsigned int at = 0; at < count && window_ == 0; ++at) {
      XWindowAttributes attributes{};
      if (XGetWindowAttributes(display_, children[at], &attributes) != 0 &&
          attributes.map_state == IsViewable) {
        window_ = children[at];
        // A width of 484 gives (484 - 4) / 80 = 6 pixels a column.
        cell_width_ = (attributes.width - 2 * kBorder) / 80;
        cell_height_ = (attributes.height - 2 * kBorder) / 25;
      }
    }
    if (children != nullptr) {
      XFree(children);
    }
    if (window_ == 0) {
      SleepSeconds(0.02);
    }
  }
  return window_ != 0;
}

WindowShot XtermGame::Shot() {
  return ShotOf(display_, window_);
}

void XtermGame::ResizeTo(int columns, int rows) {
  XResizeWindow(display_, window_, static_cast<unsigned>(2 * kBorder + columns * cell_width_),
                static_cast<unsigned>(2 * kBorder + rows * cell_height_));
  // Sends the request without waiting for xterm to redraw.
  XFlush(display_);
}

// Rows and columns count from 1, and a cell spans two terminal columns: at 6 pixels each, column 3
// covers x 26 to 37. An empty shot gives an empty set.
std::set<int> XtermGame::ColoursOfCell(const WindowShot& shot, int row, int column) const {
  std::set<int> colours;
  const int left = kBorder + (column - 1) * 2 * cell_width_;
  const int top = kBorder + (row - 1) * cell_height_;
  for (int y = top; y < top + cell_height_ && y < shot.height; ++y) {
    for (int x = left; x < left + 2 * cell_width_ && x < shot.width; ++x) {
      colours.insert(Packed(shot.at(x, y)));
    }
  }
  return colours;
}

int XtermGame::PixelsOf(const WindowShot& shot, int row, int column, Rgb colour) const {
  int count = 0;
  const int left = kBorder + (column - 1) * 2 * cell_width_;
  const int top = kBorder + (row - 1) * cell_height_;
  for (int y = top; y < top + cell_height_ && y < shot.height; ++y) {
    for (int x = left; x < left + 2 * cell_width_ && x < shot.width; ++x) {
      count += shot.at(x, y) == colour ? 1 : 0;
    }
  }
  return count;
}

}  // namespace eir::e2e
