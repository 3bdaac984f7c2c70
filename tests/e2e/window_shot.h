#pragma once
// A window's pixels as an X server shows them, read back through Xlib.

#include <cstddef>
#include <vector>

#include "console/display/palette.h"

struct _XDisplay;

namespace eir::e2e {

// The window's pixels, a row after another.
struct WindowShot {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;
  const Rgb& at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

// Empty when the window is not there (any more).
WindowShot ShotOf(_XDisplay* display, unsigned long window);

}  // namespace eir::e2e
