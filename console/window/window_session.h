#pragma once
// The window the game is shown in, held for as long as the game runs: SDL's
// video subsystem, the window and its surface, and the scaling of the dots
// into a 4:3 frame.

#include <SDL_video.h>

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/window/frame_layout.h"
#include "console/window/text_renderer.h"

namespace eir {

// The window cannot be had: no display, or none that takes a window.
class WindowProblem : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// SDL's video subsystem, started on the main thread before anything else
// of SDL and ended after all of it; the last user of SDL also ends SDL.
class SdlVideo {
 public:
  // Throws WindowProblem when there is no display.
  SdlVideo();
  ~SdlVideo();
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;
};

class WindowSession {
 public:
  // Opens the window, 960 x 720 and resizable, black; throws WindowProblem
  // when it cannot.
  explicit WindowSession(const SdlVideo& video);
  ~WindowSession();
  WindowSession(const WindowSession&) = delete;
  WindowSession& operator=(const WindowSession&) = delete;

  // Shows these rectangles of the image. A window that changed size since
  // the last call is drawn whole instead.
  void Show(const DotImage& image, std::span<const DotRect> areas);
  // Shows the window again after something covered it, or after a resize.
  void Refresh(const DotImage& image);
  void ToggleFullscreen();

  std::uint32_t id() const { return id_; }

 private:
  // Draws the whole window again, bars and all.
  void ShowWhole(const DotImage& image);
  // The window's surface, with the frame laid out for its size; nothing
  // when there is none to draw on just now.
  SDL_Surface* Surface(bool& resized);
  // The surface when the window kept its size; when it changed, shows the
  // whole image afresh and gives null (as it does with no surface at all).
  SDL_Surface* SurfaceOfTheSameSize(const DotImage& image);
  // Paints the areas into the surface (or the staging surface) and gives
  // the window rectangles they cover.
  std::vector<SDL_Rect> Paint(SDL_Surface* surface, const DotImage& image,
                              std::span<const DotRect> areas);
  // Sends these rectangles of the surface to the display.
  void Send(SDL_Surface* surface, const std::vector<SDL_Rect>& rects);

  SDL_Window* window_ = nullptr;
  std::uint32_t id_ = 0;
  int surface_width_ = -1;
  int surface_height_ = -1;
  std::optional<FrameScaler> scaler_;
  PixelColours colours_{};
  // Where the window's own pixel format is not 32 bits: drawn here first.
  SDL_Surface* staging_ = nullptr;
};

}  // namespace eir
