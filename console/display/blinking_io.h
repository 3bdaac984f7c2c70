#pragma once
// The wait of every front end whose picture follows the blink clock (the
// terminal's, the window's, the page's): rounds of bringing the picture up
// to the clock and sleeping until input, the deadline or the next turn of
// a blink that the picture shows. A front end says only how it brings its
// picture up and how it sleeps.

#include <chrono>
#include <optional>
#include <vector>

#include "console/clock.h"
#include "console/display/blink.h"
#include "console/io.h"

namespace eir {

class BlinkingIo : public Io {
 public:
  explicit BlinkingIo(Clock& clock) : clock_(clock) {}

  void WaitForInput(std::optional<Nanoseconds> deadline, std::vector<InputEvent>& events) final;

 protected:
  Clock& clock() const { return clock_; }

  // Draws what changed since the picture was last drawn (a blink's turn,
  // or all of it where the display lost it), and gives the blinks that the
  // picture shows now.
  virtual BlinkNeeds Refresh() = 0;
  // Appends the input of everything that has come, after sleeping for it
  // at most `timeout` (none: as long as it takes; zero: not at all).
  virtual void Sleep(std::optional<std::chrono::milliseconds> timeout,
                     std::vector<InputEvent>& events) = 0;

 private:
  Clock& clock_;
};

}  // namespace eir
