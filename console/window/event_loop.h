#pragma once
// The window's side of every wait: sleeps in SDL until an event or the
// time, turns the keys into the game's input, and deals with what the
// window itself must do (full screen, redraws, the close button).

#include <chrono>
#include <optional>
#include <vector>

#include "console/input.h"
#include "console/window/key_translation.h"
#include "console/window/window_session.h"

namespace eir {

class WindowEventLoop {
 public:
  explicit WindowEventLoop(WindowSession& window) : window_(window) {}

  // Sleeps until events arrive or `timeout` has passed (none: as long as
  // it takes; zero: not at all), and appends the input of every event that
  // has come by then. Tells the window when the display lost its picture.
  // Ends the program (ProgramEnd::Ended) when the window's close button is
  // pressed.
  void Sleep(std::optional<std::chrono::milliseconds> timeout, std::vector<InputEvent>& events);

 private:
  void Handle(const SDL_Event& event, std::vector<InputEvent>& events);

  WindowSession& window_;
  KeyTranslator keys_;
};

}  // namespace eir
