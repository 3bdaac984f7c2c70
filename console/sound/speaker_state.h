#pragma once
// What the speaker's three threads share: the console's thread hands over
// tones, the speaker's own thread opens and closes the device, and SDL's
// audio thread renders the tones into the device's blocks. One lock guards
// it all, and no thread calls into SDL while it holds the lock (SDL's audio
// thread holds SDL's own lock while it renders).

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console/clock.h"
#include "console/sound/sdl_device.h"
#include "console/tones/tone_track.h"

namespace eir {

class SpeakerState {
 public:
  explicit SpeakerState(Clock& clock) : clock_(clock) {}

  // The console's thread; each returns at once.
  void Play(int frequency_hz, Nanoseconds start, Nanoseconds duration);
  void StopAt(Nanoseconds time);
  void Silence();
  // Asked once the game has ended: waits for an opening that a sound
  // asked for, and for what was asked to be played out, within their
  // bounds.
  std::optional<std::string> Problem();

  // The speaker's thread could not be started: silent from the start.
  void NoThread(const char* why);
  // The speaker's thread: from the first sound to the end.
  void Run();
  // The end of the program: lets what was asked for be heard and the
  // device close, within their bounds. False when the speaker's thread is
  // still inside the sound library then: it is left, and nothing it does
  // from then on touches the clock.
  bool End();

 private:
  static void Render(void* self, std::span<std::int16_t> block);
  void RenderBlock(std::span<std::int16_t> block);

  void WaitForOpening(std::unique_lock<std::mutex>& lock);
  void PlayOut(std::unique_lock<std::mutex>& lock);
  // The end's bound for what is still to be heard, from whichever of
  // `Problem` and `End` comes first.
  Nanoseconds PlayOutBy();
  bool WaitForSound(std::unique_lock<std::mutex>& lock);
  bool PlayThroughDevice(std::unique_lock<std::mutex>& lock, std::unique_ptr<SdlAudio>& audio);
  void RunDevice(std::unique_lock<std::mutex>& lock, const SdlAudioDevice& device);
  void WaitUntil(std::unique_lock<std::mutex>& lock, Nanoseconds time);
  // Silent from now on, for the reason given (the first one stands).
  void GoSilent(std::string_view why, std::string_view detail = {});
  void GiveUpWhenNoAnswer(Nanoseconds now);

  Clock& clock_;
  std::mutex mutex_;
  std::condition_variable changed_;
  ToneTrack track_{sdl_device::kSampleRate, sdl_device::kDelay - sdl_device::kFirstBlockHeardAfter};
  // The device is open and playing; while it closes, SDL's audio thread
  // renders silence and leaves the tones for the next opening.
  bool playing_ = false;
  bool closing_ = false;
  bool heard_before_ = false;
  // Since when a sound waits for the device to open.
  std::optional<Nanoseconds> waiting_since_;
  // When SDL's audio thread last took a block.
  Nanoseconds last_block_at_{0};
  // Looks at whether the device is lost, asked for by the end and made by
  // the speaker's thread: the last ask that a finished look began after.
  int looks_asked_ = 0;
  int looks_done_ = 0;
  bool silent_ = false;
  std::string problem_;
  std::optional<Nanoseconds> play_out_by_;
  // Set with `play_out_by_`, by the end of the program.
  bool ending_ = false;
  bool thread_done_ = false;
  bool thread_left_behind_ = false;
};

}  // namespace eir
