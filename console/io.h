#pragma once
// The screen and the keyboard as the console model needs them: a front end
// shows the model's screen and feeds it the input it hears. The model
// decides everything else.

#include <optional>
#include <vector>

#include "console/clock.h"
#include "console/input.h"
#include "console/screen.h"

namespace eir {

class Io {
 public:
  virtual ~Io() = default;

  // Makes what is shown match `screen`. Called before every wait; an
  // implementation sends only what changed since the last call.
  virtual void Present(const Screen& screen) = 0;

  // Appends the input that has arrived, in arrival order. `deadline` is on
  // the console's clock:
  // - not in the future: only takes what has arrived already, at once;
  // - later: returns as soon as at least one event has arrived, or when
  //   the deadline has passed;
  // - none: waits for the next event, however long that takes.
  // Whatever else wakes the front end (a resize, a blink, a signal) it
  // deals with itself, without returning.
  virtual void WaitForInput(std::optional<Nanoseconds> deadline,
                            std::vector<InputEvent>& events) = 0;
};

}  // namespace eir
