#pragma once
// The speaker that a front end gives the console: the machine's sound
// device through SDL2, on one thread of the speaker's own. That thread
// loads SDL at the first key, opens the device while there is something to
// hear and closes it half a second after; when SDL or the device fails,
// the game goes on silent and the speaker says why after the game. The
// console's pacing of tones never depends on it, and nothing here waits on
// the device for longer than a player would wait.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "console/clock.h"
#include "console/sound/audio_device.h"
#include "console/sound/speaker_state.h"
#include "console/speaker.h"

namespace eir {

// How long the end then waits for the device to close; a thread still in
// the sound library after that is left behind.
inline constexpr Nanoseconds kCloseLimit = std::chrono::milliseconds(100);
// A device that does not open, or stops taking samples, for this long
// counts as none: two and a half seconds, as a player would take it, and more
// than an idle sound server may take to start a new stream (PulseAudio's
// null sink renders two seconds ahead while it has no client).
inline constexpr Nanoseconds kNoAnswerLimit = std::chrono::milliseconds(2500);

class DeviceSpeaker final : public Speaker {
 public:
  // Loads nothing yet: SDL waits for the first key. `clock` is the
  // console's, read from the speaker's threads too.
  explicit DeviceSpeaker(Clock& clock);
  // On the audio that `start_audio` gives instead of SDL's; `observer`
  // is told of every phase the speaker's thread moves to.
  DeviceSpeaker(Clock& clock, StartAudio start_audio, PhaseObserver observer = {},
                Nanoseconds no_answer_limit = kNoAnswerLimit);
  // Lets what was asked for be heard (within `kPlayOutLimit`), then closes
  // the device (for at most `kCloseLimit` more).
  ~DeviceSpeaker() override;
  DeviceSpeaker(const DeviceSpeaker&) = delete;
  DeviceSpeaker& operator=(const DeviceSpeaker&) = delete;

  void Play(int frequency_hz, Nanoseconds start, Nanoseconds duration) override;
  void StopAt(Nanoseconds time) override;
  void Silence() override;
  void ExpectSound() override;
  // Why the game was not heard, or not all of it. Lets what was asked for
  // be heard first (for at most `kPlayOutLimit`), so that a device that
  // does not play all of it by then is told; a sound that still waits for
  // the device to open by then was not answered.
  ProblemOrNone WhyNotHeard() override;

 private:
  // Shared with the speaker's thread, which keeps it as long as it runs:
  // a thread left inside the sound library may return after the speaker
  // has gone.
  std::shared_ptr<SpeakerState> state_;
  std::thread thread_;
};

// The speaker of the machine's sound device, for a front end.
std::unique_ptr<Speaker> OpenDeviceSpeaker(Clock& clock);

}  // namespace eir
