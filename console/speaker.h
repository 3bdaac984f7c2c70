#pragma once
// The speaker as the console model drives it: one tone at a time, played
// in the background.

#include "console/clock.h"

namespace eir {

class Speaker {
 public:
  virtual ~Speaker() = default;
  // Starts a tone (frequency 0 is silence) for `duration` and returns at
  // once. Called only after the previous tone has ended.
  virtual void Start(int frequency_hz, Nanoseconds duration) = 0;
  // Stops any sound at once.
  virtual void Silence() = 0;
};

}  // namespace eir
