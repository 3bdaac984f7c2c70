#include "console/window/window_session.h"

#include <SDL.h>

#include <string_view>
#include <vector>

#include "console/display/palette.h"
#include "console/ending.h"
#include "console/sdl/process_hints.h"

namespace eir {
namespace {

constexpr int kDefaultWidth = 960;
constexpr int kDefaultHeight = 720;
constexpr int kMinimumWidth = 320;
constexpr int kMinimumHeight = 240;
constexpr const char* kTitle = "ВОСЕМЬ-В-РЯДУ";
// 20 ms for the display to deliver SDL's last wake-up message, which it
// does within a few even on a busy machine.
constexpr int kSettleSteps = 4;
constexpr Uint32 kSettleStepMs = 5;

void DiscardLog(void* /*userdata*/, int /*category*/, SDL_LogPriority /*priority*/,
                const char* /*message*/) {}

std::string SdlError() {
  const std::string error = SDL_GetError();
  return error.empty() ? "no reason given" : error;
}

PixelColours ColoursIn(const SDL_PixelFormat* format) {
  PixelColours colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const Rgb& rgb = kTextModeColours[i];
    colours[i] = SDL_MapRGB(format, static_cast<Uint8>(rgb.red), static_cast<Uint8>(rgb.green),
                            static_cast<Uint8>(rgb.blue));
  }
  return colours;
}

SDL_Rect ToSdl(const PixelRect& rect) {
  return {rect.x, rect.y, rect.width, rect.height};
}

}  // namespace

SdlVideo::SdlVideo() {
  // The game's own settings of SDL, as the speaker makes them; and SDL's
  // log would reach the user's terminal.
  SetSdlProcessHints(&SDL_SetHint);
  SDL_LogSetOutputFunction(DiscardLog, nullptr);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    throw ProgramEnd::CannotStart("no display to open the window on (" + SdlError() + ")");
  }
  // SDL falls back to drivers that draw into memory only; without a
  // display that someone looks at there is no game, unless such a driver
  // was asked for by name.
  const std::string_view driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") &&
      (asked == nullptr || std::string_view(asked) != driver)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
    throw ProgramEnd::CannotStart(
        "no display to open the window on (no X11 or Wayland display could be reached)");
  }
  // On X11 the window's own shared-memory picture takes exactly the cells
  // that changed; SDL would otherwise draw it through OpenGL, which redraws
  // the whole window each time and, without a graphics card, costs a
  // software renderer's threads and memory.
  if (driver == "x11") {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
}

SdlVideo::~SdlVideo() {
  // Not SDL_Quit, which would end the speaker's audio too: the farewell
  // plays on after the window is gone.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

WindowSession::WindowSession(const SdlVideo& /*video*/) {
  window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kDefaultWidth,
                             kDefaultHeight, SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr) {
    throw ProgramEnd::CannotStart("the window could not be opened (" + SdlError() + ")");
  }
  id_ = SDL_GetWindowID(window_);
  SDL_SetWindowMinimumSize(window_, kMinimumWidth, kMinimumHeight);
  // Only what the game reads wakes it: the pointer and the sound devices
  // coming and going do not.
  for (const Uint32 type :
       {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL,
        SDL_AUDIODEVICEADDED, SDL_AUDIODEVICEREMOVED, SDL_KEYMAPCHANGED, SDL_TEXTEDITING}) {
    SDL_EventState(type, SDL_IGNORE);
  }
  SDL_StartTextInput();
  x11_ = X11Sender::For(window_);
  if (Surface() == nullptr) {
    const std::string error = SdlError();
    x11_.reset();
    SDL_DestroyWindow(window_);
    throw ProgramEnd::CannotStart("the window has nothing to draw on (" + error + ")");
  }
}

WindowSession::~WindowSession() {
  if (staging_ != nullptr) {
    SDL_FreeSurface(staging_);
  }
  x11_.reset();
  // SDL wakes its own waits with a message to the window over a second
  // display connection. One still on its way when the window is destroyed
  // is an X error, which ends the process with status 1 when SDL closes
  // that connection. So the window is hidden at once, and the display gets
  // a moment to deliver what is on its way before the window goes.
  SDL_HideWindow(window_);
  for (int i = 0; i < kSettleSteps; ++i) {
    SDL_PumpEvents();
    SDL_Delay(kSettleStepMs);
  }
  SDL_DestroyWindow(window_);
}

SDL_Surface* WindowSession::Surface() {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) {
    return nullptr;
  }
  if (surface == surface_ && surface->w == surface_width_ && surface->h == surface_height_) {
    return surface;
  }
  surface_ = surface;
  surface_width_ = surface->w;
  surface_height_ = surface->h;
  whole_ = true;
  scaler_.emplace(FrameIn(surface->w, surface->h));
  if (staging_ != nullptr) {
    SDL_FreeSurface(staging_);
    staging_ = nullptr;
  }
  if (surface->format->BytesPerPixel != 4) {
    staging_ =
        SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_XRGB8888);
  }
  colours_ = ColoursIn(staging_ != nullptr ? staging_->format : surface->format);
  x11_takes_surface_ = x11_ != nullptr && staging_ == nullptr && x11_->Takes(*surface->format);
  return surface;
}

std::vector<SDL_Rect> WindowSession::Paint(SDL_Surface* surface, const DotImage& image,
                                           std::span<const DotRect> areas) {
  SDL_Surface* target = staging_ != nullptr ? staging_ : surface;
  const bool lock = SDL_MUSTLOCK(target);
  if (lock) {
    SDL_LockSurface(target);
  }
  const int pitch_pixels = target->pitch / 4;
  const std::span<std::uint32_t> pixels(
      static_cast<std::uint32_t*>(target->pixels),
      static_cast<std::size_t>(target->h) * static_cast<std::size_t>(pitch_pixels));
  std::vector<SDL_Rect> rects;
  rects.reserve(areas.size());
  for (const DotRect& area : areas) {
    rects.push_back(ToSdl(scaler_->Paint(image, area, colours_, pixels, pitch_pixels)));
  }
  if (lock) {
    SDL_UnlockSurface(target);
  }
  return rects;
}

void WindowSession::Show(const DotImage& image, std::span<const DotRect> areas) {
  SDL_Surface* surface = Surface();
  if (surface == nullptr) {
    return;  // whole_ stays as it is, for the next time
  }
  if (!whole_) {
    if (!areas.empty()) {
      Send(surface, Paint(surface, image, areas));
    }
    return;
  }
  SDL_Surface* target = staging_ != nullptr ? staging_ : surface;
  SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));  // the bars
  const DotRect all{0, 0, kScreenDotsWide, kScreenDotsHigh};
  Paint(surface, image, std::span(&all, 1));
  Send(surface, {SDL_Rect{0, 0, surface->w, surface->h}});
  whole_ = false;
}

void WindowSession::Send(SDL_Surface* surface, const std::vector<SDL_Rect>& rects) {
  if (staging_ != nullptr) {
    for (SDL_Rect rect : rects) {
      SDL_BlitSurface(staging_, &rect, surface, &rect);
    }
  }
  if (x11_takes_surface_) {
    x11_->Send(*surface, rects);
  } else {
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
  }
}

void WindowSession::ToggleFullscreen() {
  const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (!fullscreen) {
    SDL_GetWindowSize(window_, &windowed_width_, &windowed_height_);
  }
  SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  if (fullscreen) {
    // SDL learns the window's size back from the window manager. Where
    // there is none, the window kept its size on the display all along,
    // and SDL must be told so.
    SDL_SetWindowSize(window_, windowed_width_, windowed_height_);
  }
  // SDL gives the window a new surface, maybe of the same size as before.
  whole_ = true;
}

}  // namespace eir
