#pragma once
// The speaker that a front end gives the console: the machine's sound
// device through the first driver that opens (SDL2, then silence). The
// console's pacing of tones never depends on it.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "console/sound/sound_driver.h"
#include "console/speaker.h"

namespace eir {

class DeviceSpeaker final : public Speaker {
 public:
  // Opens a driver in the background, so that the first screen does not
  // wait for it; tones asked for before it is open are not heard. `clock`
  // is the console's, read from the speaker's threads too.
  explicit DeviceSpeaker(Clock& clock);
  // Lets what was asked for be heard (for at most `kPlayOutLimit`), then
  // closes the driver.
  ~DeviceSpeaker() override;
  DeviceSpeaker(const DeviceSpeaker&) = delete;
  DeviceSpeaker& operator=(const DeviceSpeaker&) = delete;

  void Play(int frequency_hz, Nanoseconds start, Nanoseconds duration) override;
  void StopAt(Nanoseconds time) override;
  void Silence() override;

  // Waits until a driver is open; true when it is one that is heard.
  bool WaitUntilOpen();
  // Why nothing is heard, if nothing is. Waits for the opening to be over,
  // so that its failure is never missed.
  std::optional<std::string> Problem() override;

 private:
  void Open();
  void OpeningDone();
  void WaitForOpening();
  // The open driver, or none while it opens (and when even silence failed).
  SoundOutput* output();

  Clock& clock_;
  // Written by the opening thread before `opened_` is set, read only after.
  std::unique_ptr<SoundOutput> output_;
  std::string problem_;
  bool heard_ = false;
  // Guards `opened_`; no audio thread takes it.
  std::mutex mutex_;
  std::condition_variable opening_done_;
  bool opened_ = false;
  // Last, so that everything the opening thread touches exists before it
  // starts.
  std::thread opener_;
};

// The speaker of the machine's sound device, for a front end.
std::unique_ptr<Speaker> OpenDeviceSpeaker(Clock& clock);

}  // namespace eir
