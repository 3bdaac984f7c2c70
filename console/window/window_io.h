#pragma once
// The console shown in a window: the model's screen goes out through the
// renderer and the window, keys come in through the event loop, and the
// blinks follow the text mode's frame clock.

#include "console/clock.h"
#include "console/io.h"
#include "console/window/event_loop.h"
#include "console/window/font.h"
#include "console/window/text_renderer.h"
#include "console/window/window_session.h"

namespace eir {

class WindowIo final : public Io {
 public:
  WindowIo(WindowSession& window, const Font& font, Clock& clock);

  void Present(const Screen& screen) override;
  void WaitForInput(std::optional<Nanoseconds> deadline, std::vector<InputEvent>& events) override;

 private:
  // Draws what changed since the last drawing, the blinks included, and
  // shows it.
  void Draw();

  WindowSession& window_;
  Clock& clock_;
  WindowEventLoop loop_;
  TextRenderer renderer_;
  Screen wanted_;  // the model's screen as last presented
  bool have_wanted_ = false;
  BlinkNeeds needs_;
};

}  // namespace eir
