#pragma once
// The speaker as the console model drives it.

#include "console/clock.h"
#include "console/expected.h"

namespace eir {

// How long the end of the program waits for the last sounds to be heard.
inline constexpr Nanoseconds kPlayOutLimit = std::chrono::milliseconds(200);

// The console alone decides when each tone sounds; a speaker only renders
// what it is handed. Tones come in the order they sound, each with its
// start on the console's clock (the speaker's too), none starting before
// the one before it ended; one that follows at once starts exactly where
// that one ended. A tone may be handed over before its start (while the
// one before still sounds) or a little after it (a late wake-up). A
// speaker sounds every tone at one fixed delay behind that clock, so that
// each lasts exactly its duration and back-to-back tones join without a
// gap. Calls come from the console's thread and return at once; a speaker
// with no working device ignores them.
class Speaker {
 public:
  virtual ~Speaker() = default;
  // A tone (frequency 0 is a silent pause) from `start` for `duration`.
  virtual void Play(int frequency_hz, Nanoseconds start, Nanoseconds duration) = 0;
  // Nothing sounds from `time` on; what was asked for before then still
  // sounds in full, behind the fixed delay.
  virtual void StopAt(Nanoseconds time) = 0;
  // Stops any sound at once, the part still on its way included.
  virtual void Silence() = 0;
  // A key has come, so a tone may soon be asked for: a speaker that must
  // load its library first may begin.
  virtual void ExpectSound() {}
  // Why the game was not heard, or not all of it, in a line for after the
  // game; nothing when it was. Asked once the game has ended, and bounded
  // in time like the speaker's end.
  virtual ProblemOrNone WhyNotHeard() { return std::nullopt; }
};

}  // namespace eir
