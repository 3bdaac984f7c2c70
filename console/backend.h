#pragma once
// What the console model needs from the world: a clock, input, a place to
// show the screen and a speaker. The model decides everything else.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "console/screen.h"

namespace eir {

using Nanoseconds = std::chrono::nanoseconds;

struct InputEvent {
  enum class Kind {
    kKey,        // a key that types something: `key` is its key string
    kPressOnly,  // Shift, Ctrl or Alt alone: a press that queues nothing
    kBreak,      // Ctrl+Break: a press that queues nothing and stops the program
  };
  Kind kind = Kind::kKey;
  std::string key;
  bool operator==(const InputEvent&) const = default;
};

// Why the console waits. A real backend treats them alike; a scripted one
// uses the reason to decide when the next scripted key arrives.
enum class WaitReason {
  kPoll,  // `ReadKey` found nothing queued
  kKey,   // `WaitKey`
  kTime,  // `Tone` waits for the previous tone to end
};

// The speaker: one tone at a time, played in the background.
class SpeakerSink {
 public:
  virtual ~SpeakerSink() = default;
  // Starts a tone (frequency 0 is silence) for `duration` and returns at
  // once. Called only after the previous tone has ended.
  virtual void Start(int frequency_hz, Nanoseconds duration) = 0;
  // Stops any sound at once.
  virtual void Silence() = 0;
};

// A sink that plays nothing, for when there is no sound device.
class SilentSpeaker final : public SpeakerSink {
 public:
  void Start(int /*frequency_hz*/, Nanoseconds /*duration*/) override {}
  void Silence() override {}
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Monotonic time since the backend started.
  virtual Nanoseconds Now() = 0;
  // Local time of day: seconds since midnight, with fraction.
  virtual double SecondsSinceMidnight() = 0;
  // True when the display is already in 40 x 25 colour text at start.
  virtual bool StartsInTextMode40() const { return false; }

  // Makes what is shown match `screen`. Called before every wait; an
  // implementation sends only what changed since the last call.
  virtual void Present(const Screen& screen) = 0;

  // Appends the input that has arrived, in arrival order. Returns as soon
  // as at least one event has arrived, or when `deadline` (on the `Now`
  // clock) has passed; with no deadline it waits for the next event. A
  // deadline not in the future only collects what has arrived already.
  virtual void WaitForInput(std::optional<Nanoseconds> deadline, WaitReason reason,
                            std::vector<InputEvent>& events) = 0;

  virtual SpeakerSink& Speaker() = 0;
};

}  // namespace eir
