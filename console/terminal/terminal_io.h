#pragma once
// The console shown in a real terminal: the model's screen goes out
// through the presenter and the painter, keys come in through the event
// loop.

#include <chrono>
#include <optional>
#include <vector>

#include "console/clock.h"
#include "console/display/blink.h"
#include "console/display/blinking_io.h"
#include "console/terminal/event_loop.h"
#include "console/terminal/layout.h"
#include "console/terminal/painter.h"
#include "console/terminal/presenter.h"
#include "console/terminal/session.h"
#include "console/terminal/signals.h"

namespace eir {

class TerminalIo final : public BlinkingIo {
 public:
  // Takes the terminal and the signals; giving the Io up restores both.
  // Ends the program (ProgramEnd::CannotStart), saying why, when the
  // terminal cannot be used.
  explicit TerminalIo(Clock& clock);

  void Present(const Screen& screen) override;

 private:
  // Turns the blinking cells and the cursor on or off when the blink clock
  // says so.
  BlinkNeeds Refresh() override;
  void Sleep(std::optional<std::chrono::milliseconds> timeout,
             std::vector<InputEvent>& events) override;
  // Sends what makes the terminal show the wanted screen.
  void Repaint();
  // Forgets what the terminal shows, lays the picture out for its size and
  // draws all of it.
  void RedrawWhole();
  // While the notice hides the picture, the keys that arrived since
  // `from` wait for it to show again: none is acted on unseen.
  void HoldWhileUnseen(std::vector<InputEvent>& events, std::size_t from);

  // Before the terminal's description is looked at, so that the signals
  // are ours; given up last.
  SignalWatch signals_;
  TerminalSession session_;
  EventLoop loop_;
  Painter painter_;
  TerminalSize size_;
  TerminalLayout layout_;
  TerminalPicture shown_;  // the front buffer
  Screen wanted_;          // the back buffer: the model's screen as last presented
  TerminalUpdate update_;  // what the last repaint sent, kept for its storage
  bool have_wanted_ = false;
  // What of the blinks is shown; while nothing shown blinks, a wait wakes
  // for nothing but input and its deadline.
  BlinkNeeds needs_;
  std::vector<InputEvent> held_;
};

}  // namespace eir
