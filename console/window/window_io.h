#pragma once
// The console shown in a window: the dots go out through the window, keys
// come in through the event loop.

#include "console/clock.h"
#include "console/picture/font.h"
#include "console/picture/picture_io.h"
#include "console/window/event_loop.h"
#include "console/window/window_session.h"

namespace eir {

class WindowIo final : public PictureIo {
 public:
  WindowIo(WindowSession& window, Clock& clock);

 private:
  void Show(const DotImage& dots, std::span<const DotRect> drawn) override;
  void Sleep(std::optional<std::chrono::milliseconds> timeout,
             std::vector<InputEvent>& events) override;

  WindowSession& window_;
  WindowEventLoop loop_;
};

}  // namespace eir
