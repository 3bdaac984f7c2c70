#pragma once
// The console shown in a real terminal: the model's screen goes out
// through the presenter and the painter, keys come in through the event
// loop.

#include <chrono>
#include <optional>

#include "console/clock.h"
#include "console/io.h"
#include "console/terminal/event_loop.h"
#include "console/terminal/layout.h"
#include "console/terminal/painter.h"
#include "console/terminal/presenter.h"
#include "console/terminal/session.h"

namespace eir {

class TerminalIo final : public Io {
 public:
  TerminalIo(TerminalSession& session, Clock& clock);

  void Present(const Screen& screen) override;
  void WaitForInput(std::optional<Nanoseconds> deadline, std::vector<InputEvent>& events) override;

 private:
  // Sends what makes the terminal show the wanted screen.
  void Repaint();
  // Forgets what the terminal shows, lays the picture out for its size and
  // draws all of it.
  void RedrawWhole();
  // Turns the blinking cells on or off when their half period is over.
  void UpdateBlink();

  Clock& clock_;
  EventLoop loop_;
  Painter painter_;
  TerminalLayout layout_;
  TerminalPicture shown_;  // the front buffer
  Screen wanted_;          // the back buffer: the model's screen as last presented
  Paint paint_;            // what the last repaint sent, kept for its storage
  bool have_wanted_ = false;
  bool blinking_ = false;  // a blinking cell is shown
  bool blink_visible_ = true;
  // When the blinking cells turn next; none while nothing shown blinks, so
  // that a wait then wakes for nothing but input and its deadline.
  std::optional<Nanoseconds> next_blink_;
};

}  // namespace eir
