#pragma once
// The window's surface sent to an X display without waiting for it. SDL
// sends it and then waits for the server's answer (XSync), a second
// wake-up for every picture, such as every turn of a blink; here the
// pixels go in the request itself and the game goes back to sleep at
// once. Not through shared memory: that could not be drawn into again
// before the server said it had read it.

#include <SDL_video.h>

#include <memory>
#include <span>

namespace eir {

class X11Sender {
 public:
  // Nothing when the window is not on an X display.
  static std::unique_ptr<X11Sender> For(SDL_Window* window);
  ~X11Sender();
  X11Sender(const X11Sender&) = delete;
  X11Sender& operator=(const X11Sender&) = delete;

  // Whether a surface of this format holds the display's own pixels, so
  // that it can be sent as it is.
  bool Takes(const SDL_PixelFormat& format) const;
  // Sends these rectangles of `surface`, whose format it takes, and
  // returns without waiting.
  void Send(const SDL_Surface& surface, std::span<const SDL_Rect> rects);

 private:
  struct Window;  // Xlib's names stay in the source file
  explicit X11Sender(std::unique_ptr<Window> window);

  std::unique_ptr<Window> window_;
};

}  // namespace eir
