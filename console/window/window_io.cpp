/*
 * Passes the picture's dots to the window and its waits to an event loop that works on the same
 * WindowSession.
 */
#include "console/window/window_io.h"

namespace eir {

WindowIo::WindowIo(WindowSession& window, Clock& clock)
    : PictureIo(clock), window_(window), loop_(window) {}

void WindowIo::Show(const DotImage& dots, std::span<const DotRect> drawn) {
  window_.Show(dots, drawn);
}

void WindowIo::Sleep(std::optional<std::chrono::milliseconds> timeout,
                     std::vector<InputEvent>& events) {
  loop_.Sleep(timeout, events);
}

}  // namespace eir
