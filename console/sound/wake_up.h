#pragma once
// Wakes the speaker's thread from any other, SDL's audio thread included,
// which must never wait for it: a signal that is kept until it is taken, so
// that none is lost between a look at the state and the sleep after it. A
// semaphore, which takes no lock to give and no descriptor to have.

#include <optional>
#include <semaphore>

#include "console/clock.h"

namespace eir {

class WakeUp {
 public:
  // Never waits.
  void Signal() { signals_.release(); }
  // Until a signal, or `longest` has passed (none: until a signal); takes
  // the signals given so far.
  void Wait(std::optional<Nanoseconds> longest) {
    if (!longest) {
      signals_.acquire();
    } else if (!signals_.try_acquire_for(*longest)) {
      return;
    }
    while (signals_.try_acquire()) {
    }
  }

 private:
  std::counting_semaphore<> signals_{0};
};

}  // namespace eir
