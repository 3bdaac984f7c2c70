#pragma once
// The speaker on SDL2's audio subsystem: a square wave in the background.
// Without a usable device it is silent and says why; the console's pacing
// of tones does not depend on it.

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "console/sound/square_wave.h"
#include "console/speaker.h"

namespace eir {

class SdlSpeaker final : public Speaker {
 public:
  // Opens the device in the background, so that the first screen does not
  // wait for it; tones asked for before it is open are not heard.
  SdlSpeaker();
  // Stops any sound and closes the device.
  ~SdlSpeaker() override;
  SdlSpeaker(const SdlSpeaker&) = delete;
  SdlSpeaker& operator=(const SdlSpeaker&) = delete;

  void Start(int frequency_hz, Nanoseconds duration) override;
  void Silence() override;

  // Waits until the device is open or has failed; true when it is open.
  bool WaitUntilOpen();
  // Why nothing is heard, if nothing is: for one line after the game.
  // Waits for the opening to be over, so that its failure is never missed.
  std::optional<std::string> Problem();
  // From the last Start of a sounding tone that began afresh until its
  // first sample went to the device.
  std::optional<Nanoseconds> LastStartDelay();
  // The device's own buffer, which comes on top of that delay.
  Nanoseconds DeviceBufferDuration();

 private:
  static void Callback(void* self, std::uint8_t* stream, int length);
  void Open();
  bool DeviceUsable();

  std::atomic<bool> opened_{false};
  std::promise<void> opening_done_;
  std::shared_future<void> opening_{opening_done_.get_future().share()};
  std::mutex mutex_;  // guards everything below, shared with the audio callback
  std::optional<SquareWaveSynth> synth_;
  std::uint32_t device_ = 0;
  int buffer_samples_ = 0;
  int lead_samples_ = 0;
  std::string problem_;
  std::chrono::steady_clock::time_point last_start_{};
  std::int64_t last_start_sample_ = -1;
  std::optional<Nanoseconds> last_start_delay_;
  // Last, so that everything the opening thread touches exists before it
  // starts.
  std::thread opener_;
};

}  // namespace eir
