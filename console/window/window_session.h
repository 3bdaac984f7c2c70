#pragma once
// The window the game is shown in, held for as long as the game runs: SDL's
// video subsystem, the window and its surface, and the scaling of the dots
// into a 4:3 frame.

#include <SDL_video.h>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "console/picture/frame_layout.h"
#include "console/picture/text_renderer.h"
#include "console/window/x11_sender.h"

namespace eir {

// SDL's video subsystem, started on the main thread before anything else
// of SDL and ended after all of it; the last user of SDL also ends SDL.
class SdlVideo {
 public:
  // Ends the program (ProgramEnd::CannotStart) when there is no display.
  SdlVideo();
  ~SdlVideo();
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;
};

class WindowSession {
 public:
  // Opens the window, 960 x 720 and resizable, black; ends the program
  // (ProgramEnd::CannotStart) when it cannot.
  explicit WindowSession(const SdlVideo& video);
  ~WindowSession();
  WindowSession(const WindowSession&) = delete;
  WindowSession& operator=(const WindowSession&) = delete;

  // Shows these rectangles of the image; the whole window instead, bars
  // and all, when its picture was lost since it was last shown: by a new
  // size, by full screen turned on or off, or as PictureLost says.
  void Show(const DotImage& image, std::span<const DotRect> areas);
  // The display no longer has the window's picture (the window changed
  // size, was uncovered or shown again): the next Show draws it whole.
  void PictureLost() { whole_ = true; }
  void ToggleFullscreen();

  std::uint32_t id() const { return id_; }

 private:
  // The window's surface, with the frame laid out for its size; nothing
  // when there is none to draw on just now. A surface that SDL made anew
  // (for a new size, or after full screen) holds no picture yet.
  SDL_Surface* Surface();
  // Paints the areas into the surface (or the staging surface) and gives
  // the window rectangles they cover.
  std::vector<SDL_Rect> Paint(SDL_Surface* surface, const DotImage& image,
                              std::span<const DotRect> areas);
  // Sends these rectangles of the surface to the display.
  void Send(SDL_Surface* surface, const std::vector<SDL_Rect>& rects);

  SDL_Window* window_ = nullptr;
  std::uint32_t id_ = 0;
  // The surface the frame is laid out for.
  const SDL_Surface* surface_ = nullptr;
  int surface_width_ = -1;
  int surface_height_ = -1;
  bool whole_ = true;
  // The window's size before full screen, to go back to.
  int windowed_width_ = 0;
  int windowed_height_ = 0;
  std::optional<FrameScaler> scaler_;
  PixelColours colours_{};
  // Where the window's own pixel format is not 32 bits: drawn here first.
  SDL_Surface* staging_ = nullptr;
  // On an X display, what sends the surface when it holds the display's
  // own pixels; SDL sends it otherwise.
  std::unique_ptr<X11Sender> x11_;
  bool x11_takes_surface_ = false;
};

}  // namespace eir
