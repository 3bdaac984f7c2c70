#pragma once
// The ways of making the speaker heard. The speaker tries a table of
// drivers in order, and the first that opens plays the game's tones.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/clock.h"
#include "console/speaker.h"

namespace eir {

// An open driver. It takes the console's tones as the speaker does (the
// same contract, the same clock) and plays them on its own threads. Its
// destructor closes it: what was asked for is heard first, for at most
// `kPlayOutLimit`, so that the end of the program does not cut off its last
// sound.
// Its `Problem` says why nothing is heard any more, when the device
// stopped working during play.
using SoundOutput = Speaker;

inline constexpr Nanoseconds kPlayOutLimit = std::chrono::milliseconds(200);

struct SoundDriver {
  std::string_view name;
  // Called when the speaker is made, on the front end's thread, before any
  // of the speaker's threads start: for settings of the whole process that
  // are not safe to change while other threads run. May be null.
  void (*prepare)();
  // Opens the driver on `clock`, or says in `problem` why it cannot. Called
  // on the speaker's opening thread; may take a while, and may throw.
  std::unique_ptr<SoundOutput> (*open)(Clock& clock, std::string& problem);
};

}  // namespace eir
