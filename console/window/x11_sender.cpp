#include "console/window/x11_sender.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace eir {

struct X11Sender::Window {
  Display* display = nullptr;
  ::Window id = 0;
  GC context = nullptr;
  Visual* visual = nullptr;
  int depth = 0;
  int bits_per_pixel = 0;
};

namespace {

// The bits a pixel of `depth` takes in the display's pictures; 0 when it
// has none of that depth.
int BitsPerPixel(Display* display, int depth) {
  int count = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
  int bits = 0;
  for (int i = 0; i < count; ++i) {
    if (formats[i].depth == depth) {
      bits = formats[i].bits_per_pixel;
    }
  }
  if (formats != nullptr) {
    XFree(formats);
  }
  return bits;
}

}  // namespace

std::unique_ptr<X11Sender> X11Sender::For(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return nullptr;
  }
  auto x = std::make_unique<Window>();
  x->display = info.info.x11.display;
  x->id = info.info.x11.window;
  // Pixels that are their colour's bits: SDL prefers DirectColor where
  // the display has it, with a colour map that leaves them as they are.
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(x->display, x->id, &attributes) == 0 || attributes.visual == nullptr ||
      (attributes.visual->c_class != TrueColor && attributes.visual->c_class != DirectColor)) {
    return nullptr;
  }
  x->visual = attributes.visual;
  x->depth = attributes.depth;
  x->bits_per_pixel = BitsPerPixel(x->display, attributes.depth);
  XGCValues values{};
  values.graphics_exposures = False;  // no event back for every picture
  x->context = XCreateGC(x->display, x->id, GCGraphicsExposures, &values);
  if (x->context == nullptr) {
    return nullptr;
  }
  return std::unique_ptr<X11Sender>(new X11Sender(std::move(x)));
}

X11Sender::X11Sender(std::unique_ptr<Window> window) : window_(std::move(window)) {}

X11Sender::~X11Sender() {
  XFreeGC(window_->display, window_->context);
}

bool X11Sender::Takes(const SDL_PixelFormat& format) const {
  return window_->bits_per_pixel == 32 && format.BytesPerPixel == 4 &&
         format.Rmask == window_->visual->red_mask && format.Gmask == window_->visual->green_mask &&
         format.Bmask == window_->visual->blue_mask;
}

void X11Sender::Send(const SDL_Surface& surface, std::span<const SDL_Rect> rects) {
  // Only a description of the surface's pixels: they stay the surface's.
  XImage* image =
      XCreateImage(window_->display, window_->visual, static_cast<unsigned>(window_->depth),
                   ZPixmap, 0, static_cast<char*>(surface.pixels), static_cast<unsigned>(surface.w),
                   static_cast<unsigned>(surface.h), 32, surface.pitch);
  if (image == nullptr) {
    return;
  }
  image->byte_order = SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst;
  for (const SDL_Rect& rect : rects) {
    XPutImage(window_->display, window_->id, window_->context, image, rect.x, rect.y, rect.x,
              rect.y, static_cast<unsigned>(rect.w), static_cast<unsigned>(rect.h));
  }
  image->data = nullptr;
  XDestroyImage(image);
  XFlush(window_->display);
}

}  // namespace eir
