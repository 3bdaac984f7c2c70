/*
 * Copies a window's contents from the X server into a row-by-row list of colours, asking for its
 * size first and then for one image of that size.
 */
#include "window_shot.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace eir::e2e {

WindowShot ShotOf(Display* display, unsigned long window) {
  WindowShot shot;
  XWindowAttributes attributes{};
  if (window == 0 || XGetWindowAttributes(display, window, &attributes) == 0) {
    return shot;
  }
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr) {
    return shot;
  }
  // Set only once the image is held, so a failed read stays 0 x 0, which Picture::valid() turns
  // down.
  shot.width = attributes.width;
  shot.height = attributes.height;
  shot.pixels.reserve(static_cast<std::size_t>(shot.width * shot.height));
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      // The shifts fit masks ff0000, ff00 and ff: pixel ffaa55 gives 255, 170, 85.
      shot.pixels.push_back({static_cast<int>((pixel & image->red_mask) >> 16),
                             static_cast<int>((pixel & image->green_mask) >> 8),
                             static_cast<int>(pixel & image->blue_mask)});
    }
  }
  XDestroyImage(image);
  return shot;
}

}  // namespace eir::e2e
