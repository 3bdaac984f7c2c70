#include "console/sound/speaker_state.h"

#include <algorithm>
#include <exception>
#include <new>
#include <thread>

#include "console/sound/device_speaker.h"

namespace eir {
namespace {

using namespace sdl_device;

constexpr std::string_view kNoAnswer = "no sound: the sound device did not answer";
constexpr std::string_view kStoppedAnswering =
    "the sound device stopped answering; the game went on silent";
constexpr std::string_view kStoppedWorking =
    "the sound device stopped working; the game went on silent";
constexpr std::string_view kLastSoundsNotPlayed =
    "the sound device did not play the last sounds in time";

}  // namespace

template <typename Call>
bool SpeakerState::Outside(Lock& lock, Call call) {
  lock.unlock();
  call();
  lock.lock();
  return !thread_left_behind_;
}

SpeakerState::SpeakerState(Clock& clock, StartAudio start_audio, PhaseObserver observer,
                           Nanoseconds no_answer_limit)
    : clock_(clock),
      start_audio_(std::move(start_audio)),
      observer_(std::move(observer)),
      no_answer_limit_(no_answer_limit) {}

// The console's thread.

void SpeakerState::Play(int frequency_hz, Nanoseconds start, Nanoseconds duration) {
  {
    const std::lock_guard lock(mutex_);
    if (duration > Nanoseconds{0}) {
      asked_ = true;
    }
    if (problem_) {
      return;
    }
    if (duration > Nanoseconds{0} && !device_playing()) {
      const Nanoseconds now = clock_.Now();
      if (!waiting_since_) {
        waiting_since_ = now;
        waiting_from_ = start;
      }
      GiveUpWhenNoAnswer(now);
      if (problem_) {
        return;
      }
    }
    hand_over_.Push({ToneCommand::Kind::kPlay, frequency_hz, start, duration});
  }
  wake_up_.Signal();
}

void SpeakerState::StopAt(Nanoseconds time) {
  {
    const std::lock_guard lock(mutex_);
    if (waiting_since_ && time <= waiting_from_) {
      waiting_since_.reset();
    }
    hand_over_.Push({ToneCommand::Kind::kStopAt, 0, time, Nanoseconds{0}});
  }
  wake_up_.Signal();
}

void SpeakerState::Silence() {
  {
    const std::lock_guard lock(mutex_);
    waiting_since_.reset();
    hand_over_.Push({ToneCommand::Kind::kSilence, 0, Nanoseconds{0}, Nanoseconds{0}});
  }
  wake_up_.Signal();
}

void SpeakerState::ExpectSound() {
  {
    const std::lock_guard lock(mutex_);
    if (key_pressed_) {
      return;
    }
    key_pressed_ = true;
  }
  wake_up_.Signal();
}

ProblemOrNone SpeakerState::WhyNotHeard() {
  Lock lock(mutex_);
  BeginEnd();
  // A device that has not opened for a sound by the end is one that did
  // not answer: the end does not wait for it.
  if (waiting_since_ && !device_playing()) {
    GoSilent(heard_before_ ? kLastSoundsNotPlayed : kNoAnswer);
  }
  while (device_playing() && clock_.Now() < *play_out_by_) {
    changed_.wait_for(lock, *play_out_by_ - clock_.Now());
  }
  // The speaker's thread did not get to judge the play-out in time.
  if (device_playing() && !PlayedOut()) {
    GoSilent(kLastSoundsNotPlayed);
  }
  // A game that asked for no sound has nothing to say.
  if (!problem_ || !asked_) {
    return std::nullopt;
  }
  return Problem{problem_->empty() ? "no sound" : *problem_};
}

void SpeakerState::NoThread(const char* why) {
  const std::lock_guard lock(mutex_);
  GoSilent("no sound: ", why);
  phase_ = SpeakerPhase::kEnded;
}

bool SpeakerState::End() {
  Lock lock(mutex_);
  BeginEnd();
  const Nanoseconds give_up = (device_playing() ? *play_out_by_ : clock_.Now()) + kCloseLimit;
  while (phase_ != SpeakerPhase::kEnded && clock_.Now() < give_up) {
    changed_.wait_for(lock, give_up - clock_.Now());
  }
  if (phase_ == SpeakerPhase::kEnded) {
    return true;
  }
  thread_left_behind_ = true;
  closing_ = true;
  // A block begun before the renderer could see that is let finish: it
  // reads the clock.
  while (rendering_.load() > 0) {
    std::this_thread::yield();
  }
  return false;
}

void SpeakerState::BeginEnd() {
  if (!play_out_by_) {
    play_out_by_ = clock_.Now() + kPlayOutLimit;
    wake_up_.Signal();
  }
}

// The speaker's thread.

void SpeakerState::Run() {
  Lock lock(mutex_);
  // Whatever goes wrong here (the library's failure, no memory) leaves the
  // game silent, with a reason; nothing may escape the thread.
  try {
    while (phase_ != SpeakerPhase::kEnded) {
      MoveTo(lock, Step(lock));
    }
  } catch (const std::exception& error) {
    if (!lock.owns_lock()) {
      lock.lock();
    }
    GoSilent("sound stopped: ", error.what());
    LetGo(lock);
    phase_ = SpeakerPhase::kEnded;
    changed_.notify_all();
  }
}

// Every move of the speaker's thread from one phase to the next.
SpeakerPhase SpeakerState::Step(Lock& lock) {
  if (thread_left_behind_) {
    return SpeakerPhase::kEnded;
  }
  if (problem_ && phase_ != SpeakerPhase::kLost) {
    return SpeakerPhase::kLost;
  }
  switch (phase_) {
    case SpeakerPhase::kNoDevice:
      return WaitForSound(lock);
    case SpeakerPhase::kStarting:
      return StartLibrary(lock);
    case SpeakerPhase::kOpening:
      return OpenDevice(lock);
    case SpeakerPhase::kPlaying:
      return WatchDevice(lock);
    case SpeakerPhase::kEnding:
      return PlayOut(lock);
    case SpeakerPhase::kClosing:
      return CloseDevice(lock);
    case SpeakerPhase::kLost:
      LetGo(lock);
      return SpeakerPhase::kEnded;
    case SpeakerPhase::kEnded:
      break;
  }
  return SpeakerPhase::kEnded;
}

void SpeakerState::MoveTo(Lock& lock, SpeakerPhase next) {
  if (phase_ == next) {
    return;
  }
  if (next == SpeakerPhase::kEnded && audio_) {
    Outside(lock, [&] { audio_.reset(); });
  }
  // The console may have silenced the speaker meanwhile: the thread then
  // closes what is open, whatever it was doing.
  if (problem_ && next != SpeakerPhase::kEnded) {
    next = SpeakerPhase::kLost;
  }
  phase_ = next;
  if (observer_ && !thread_left_behind_) {
    observer_(next);
  }
  changed_.notify_all();
}

// No device: the track is this thread's until the device opens.
SpeakerPhase SpeakerState::WaitForSound(Lock& lock) {
  for (;;) {
    hand_over_.MoveInto(track_);
    const bool to_hear = !track_.finished();
    if (!to_hear && waiting_since_) {
      // A sound silenced, or of no length, before the device opened for it
      // leaves nothing to open it for.
      waiting_since_.reset();
      changed_.notify_all();
    }
    if (play_out_by_) {
      return SpeakerPhase::kEnded;
    }
    if (to_hear) {
      return audio_ ? SpeakerPhase::kOpening : SpeakerPhase::kStarting;
    }
    if (key_pressed_ && !audio_) {
      return SpeakerPhase::kStarting;
    }
    if (!WaitForWakeUp(lock, std::nullopt)) {
      return SpeakerPhase::kEnded;
    }
    if (problem_) {
      return SpeakerPhase::kLost;
    }
  }
}

SpeakerPhase SpeakerState::StartLibrary(Lock& lock) {
  std::optional<Expected<std::unique_ptr<AudioSystem>>> started;
  if (!Outside(lock, [&] { started.emplace(start_audio_()); })) {
    return SpeakerPhase::kEnded;
  }
  if (!*started) {
    GoSilent(started->problem().line);
    return SpeakerPhase::kLost;
  }
  audio_ = std::move(**started);
  return SpeakerPhase::kNoDevice;
}

// From here until the device has closed, the track is the renderer's.
SpeakerPhase SpeakerState::OpenDevice(Lock& lock) {
  closing_ = false;
  last_block_at_ = clock_.Now().count();
  finished_at_ = kNotFinished;
  std::optional<Expected<std::unique_ptr<AudioDevice>>> opened;
  if (!Outside(lock, [&] { opened.emplace(audio_->Open(&Render, this)); })) {
    return SpeakerPhase::kEnded;
  }
  if (!*opened) {
    GoSilent(heard_before_ ? kStoppedWorking : opened->problem().line);
    return SpeakerPhase::kLost;
  }
  device_ = std::move(**opened);
  if (problem_) {
    // Given up on while it opened.
    return SpeakerPhase::kLost;
  }
  heard_before_ = true;
  waiting_since_.reset();
  return play_out_by_ ? SpeakerPhase::kEnding : SpeakerPhase::kPlaying;
}

// Until everything asked for has been heard and the device has stayed
// open a while for the next sound, or the end comes, or the device went
// away or stopped taking blocks.
SpeakerPhase SpeakerState::WatchDevice(Lock& lock) {
  for (;;) {
    if (play_out_by_) {
      return SpeakerPhase::kEnding;
    }
    const Nanoseconds now = clock_.Now();
    const Nanoseconds last_block{last_block_at_.load()};
    Nanoseconds wake;
    if (RenderedAll()) {
      wake = Nanoseconds{finished_at_.load()} + kHeardAfterRendering + kKeepOpenAfterSound;
      if (now >= wake) {
        return SpeakerPhase::kClosing;
      }
    } else if (now - last_block >= no_answer_limit_) {
      GoSilent(kStoppedAnswering);
      return SpeakerPhase::kLost;
    } else {
      wake = last_block + no_answer_limit_;
    }
    if (!WaitForWakeUp(lock, wake)) {
      return SpeakerPhase::kEnded;
    }
    if (problem_) {
      return SpeakerPhase::kLost;
    }
    // A lost device goes on asking for blocks, so only the library can
    // tell; it is asked at every wake-up (a tone, the end of a sound, the
    // end of the game).
    if (device_->lost()) {
      GoSilent(kStoppedWorking);
      return SpeakerPhase::kLost;
    }
  }
}

// The end of the program: what was asked for is heard first, as far as the
// device plays it within the bound. A device that took its blocks too
// slowly for that (a machine that stalled its sound, or one that takes no
// block at all) has the end cut the last sounds, and that is said.
SpeakerPhase SpeakerState::PlayOut(Lock& lock) {
  const Nanoseconds by = *play_out_by_;
  for (;;) {
    const Nanoseconds now = clock_.Now();
    if (now >= by || problem_) {
      break;
    }
    if (RenderedAll()) {
      const Nanoseconds heard = Nanoseconds{finished_at_.load()} + kHeardAfterRendering;
      if (now >= heard) {
        break;
      }
      if (!WaitForWakeUp(lock, std::min(heard, by))) {
        return SpeakerPhase::kEnded;
      }
    } else if (!WaitForWakeUp(lock, by)) {
      return SpeakerPhase::kEnded;
    }
  }
  if (problem_) {
    return SpeakerPhase::kLost;
  }
  if (!PlayedOut()) {
    GoSilent(kLastSoundsNotPlayed);
    return SpeakerPhase::kLost;
  }
  if (device_->lost()) {
    GoSilent(kStoppedWorking);
    return SpeakerPhase::kLost;
  }
  return SpeakerPhase::kClosing;
}

SpeakerPhase SpeakerState::CloseDevice(Lock& lock) {
  closing_ = true;
  if (!Outside(lock, [&] { device_.reset(); })) {
    return SpeakerPhase::kEnded;
  }
  // The track is this thread's again; what the renderer did not take
  // stays handed over for the next opening.
  track_.DeviceStopped();
  return play_out_by_ ? SpeakerPhase::kEnded : SpeakerPhase::kNoDevice;
}

// Letting the library's audio go talks to the sound server too: within
// the end's bound, or left with the thread.
void SpeakerState::LetGo(Lock& lock) {
  muted_ = true;
  Outside(lock, [&] {
    closing_ = true;
    device_.reset();
    audio_.reset();
  });
}

bool SpeakerState::WaitForWakeUp(Lock& lock, std::optional<Nanoseconds> until) {
  std::optional<Nanoseconds> longest;
  if (until) {
    longest = *until - clock_.Now();
    if (*longest <= Nanoseconds{0}) {
      return true;
    }
  }
  lock.unlock();
  wake_up_.Wait(longest);
  lock.lock();
  return !thread_left_behind_;
}

bool SpeakerState::RenderedAll() const {
  // In this order: a tone taken from the ring is marked unfinished first.
  return hand_over_.empty() && finished_at_.load() != kNotFinished;
}

bool SpeakerState::PlayedOut() const {
  return RenderedAll() && Nanoseconds{finished_at_.load()} + kHeardAfterRendering <= *play_out_by_;
}

// SDL's audio thread: it never waits for the other two.

void SpeakerState::Render(void* self, std::span<std::int16_t> block) {
  static_cast<SpeakerState*>(self)->RenderBlock(block);
}

void SpeakerState::RenderBlock(std::span<std::int16_t> block) {
  ++rendering_;
  if (closing_) {
    --rendering_;
    std::fill(block.begin(), block.end(), std::int16_t{0});
    return;
  }
  const Nanoseconds now = clock_.Now();
  last_block_at_ = now.count();
  if (muted_) {
    hand_over_.Drop();
    track_.Silence();
  } else if (!hand_over_.empty()) {
    finished_at_ = kNotFinished;
    hand_over_.MoveInto(track_);
  }
  try {
    track_.Render(block, now);
  } catch (const std::bad_alloc&) {
    std::fill(block.begin(), block.end(), std::int16_t{0});
    track_.Silence();
  }
  if (!track_.finished()) {
    finished_at_ = kNotFinished;
  } else if (finished_at_ == kNotFinished) {
    finished_at_ = track_.finished_at().count();
    wake_up_.Signal();
  }
  --rendering_;
}

void SpeakerState::GoSilent(std::string_view why, std::string_view detail) {
  if (!problem_) {
    try {
      problem_ = std::string(why) + std::string(detail);
    } catch (...) {
      problem_.emplace();
    }
  }
  muted_ = true;
  waiting_since_.reset();
  wake_up_.Signal();
  changed_.notify_all();
}

void SpeakerState::GiveUpWhenNoAnswer(Nanoseconds now) {
  if (waiting_since_ && now - *waiting_since_ >= no_answer_limit_) {
    GoSilent(heard_before_ ? kStoppedAnswering : kNoAnswer);
  }
}

}  // namespace eir
