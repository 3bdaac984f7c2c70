#pragma once
// What the speaker's three threads share. The console's thread hands tones
// over; the speaker's own thread starts the sound library, opens the
// device for each sound and closes it after; the device's thread (SDL's
// audio thread) renders the tones into its blocks. That last one never
// waits for the other two: the tones reach it through a ring without a
// lock, and it reports back through atomics and a wake-up. The lock here
// is the console's and the speaker's thread's only, and neither holds it
// while it calls the sound library.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console/clock.h"
#include "console/expected.h"
#include "console/sound/audio_device.h"
#include "console/sound/device_timing.h"
#include "console/sound/tone_hand_over.h"
#include "console/sound/wake_up.h"
#include "console/tones/tone_track.h"

namespace eir {

// Where the speaker's thread stands in the device's life.
enum class SpeakerPhase {
  kNoDevice,  // closed: waits for a key, which starts the sound library, or a sound
  kStarting,  // the sound library loads and starts its audio
  kOpening,   // the device opens for a sound
  kPlaying,   // the device plays what the console asked for
  kEnding,    // the end of the program: the last sounds are played out
  kClosing,   // the device closes, everything asked for heard
  kLost,      // no sound from now on, for a reason: what is open is closed
  kEnded,     // the thread has finished
};

// Told of every phase the speaker's thread moves to, on that thread.
using PhaseObserver = std::function<void(SpeakerPhase)>;

class SpeakerState {
 public:
  // A device that does not open, or stops taking samples, for
  // `no_answer_limit` counts as none.
  SpeakerState(Clock& clock, StartAudio start_audio, PhaseObserver observer,
               Nanoseconds no_answer_limit);

  // The console's thread; each returns at once.
  void Play(int frequency_hz, Nanoseconds start, Nanoseconds duration);
  void StopAt(Nanoseconds time);
  void Silence();
  void ExpectSound();
  // Asked once the game has ended: lets what was asked for be played out,
  // within `kPlayOutLimit`. A sound that still waits for the device then
  // was not answered.
  ProblemOrNone WhyNotHeard();

  // The speaker's thread could not be started: silent from the start.
  void NoThread(const char* why);
  // The speaker's thread: from the start to the end.
  void Run();
  // The end of the program: lets the last sounds be heard and the device
  // close, within their bounds. False when the speaker's thread is still
  // inside the sound library then: it is left, and nothing it does from
  // then on touches the clock.
  bool End();

 private:
  using Lock = std::unique_lock<std::mutex>;

  // What each phase does, and the phase it leads to.
  SpeakerPhase Step(Lock& lock);
  SpeakerPhase WaitForSound(Lock& lock);
  SpeakerPhase StartLibrary(Lock& lock);
  SpeakerPhase OpenDevice(Lock& lock);
  SpeakerPhase WatchDevice(Lock& lock);
  SpeakerPhase PlayOut(Lock& lock);
  SpeakerPhase CloseDevice(Lock& lock);
  void MoveTo(Lock& lock, SpeakerPhase next);

  static void Render(void* self, std::span<std::int16_t> block);
  void RenderBlock(std::span<std::int16_t> block);

  // Runs `call` (into the sound library) without the lock. False when the
  // end left the thread meanwhile: then nothing may touch the clock.
  template <typename Call>
  bool Outside(Lock& lock, Call call);
  // Closes what is open and lets the library go.
  void LetGo(Lock& lock);
  // Sleeps without the lock until woken or `until`; false as `Outside`.
  bool WaitForWakeUp(Lock& lock, std::optional<Nanoseconds> until);
  void BeginEnd();
  bool device_playing() const {
    return phase_ == SpeakerPhase::kPlaying || phase_ == SpeakerPhase::kEnding;
  }
  // While the device is open: the renderer has taken and rendered every
  // tone handed over.
  bool RenderedAll() const;
  // The last sounds were heard within the end's bound.
  bool PlayedOut() const;
  // Silent from now on, for the reason given (the first one stands).
  void GoSilent(std::string_view why, std::string_view detail = {});
  void GiveUpWhenNoAnswer(Nanoseconds now);

  Clock& clock_;
  const StartAudio start_audio_;
  const PhaseObserver observer_;
  const Nanoseconds no_answer_limit_;
  std::unique_ptr<AudioSystem> audio_;   // the speaker's thread's
  std::unique_ptr<AudioDevice> device_;  // the speaker's thread's

  // Under `mutex_`: the console's thread and the speaker's.
  std::mutex mutex_;
  std::condition_variable changed_;  // the console's waits
  SpeakerPhase phase_ = SpeakerPhase::kNoDevice;
  bool key_pressed_ = false;
  bool asked_ = false;  // a sound with a length
  bool heard_before_ = false;
  // Since when a sound waits for the device to open, and where on the
  // console's clock the first tone of it starts.
  std::optional<Nanoseconds> waiting_since_;
  Nanoseconds waiting_from_{0};
  // Set when the speaker has gone silent: the reason (empty when even that
  // found no memory).
  std::optional<std::string> problem_;
  // The end's bound for what is still to be heard, from whichever of
  // `WhyNotHeard` and `End` comes first.
  std::optional<Nanoseconds> play_out_by_;
  bool thread_left_behind_ = false;

  // Without a lock.
  WakeUp wake_up_;  // the speaker's thread's sleep
  ToneHandOver hand_over_;
  ToneTrack track_{sdl_device::kSampleRate, sdl_device::kDelay - sdl_device::kFirstBlockHeardAfter};
  // For the renderer: the device closes, so it renders silence and leaves
  // the tones for the next opening; or the speaker has gone silent.
  std::atomic<bool> closing_{false};
  std::atomic<bool> muted_{false};
  // Blocks the renderer is inside: the end waits for them before it leaves.
  std::atomic<int> rendering_{0};
  // From the renderer, on the console's clock: when it last took a block,
  // and when the block that finished the track was rendered (kNotFinished
  // while there is more to render).
  static constexpr Nanoseconds::rep kNotFinished = -1;
  std::atomic<Nanoseconds::rep> last_block_at_{0};
  std::atomic<Nanoseconds::rep> finished_at_{kNotFinished};
};

}  // namespace eir
