#include "console/sound/speaker_state.h"

#include <algorithm>
#include <exception>
#include <new>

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

void SpeakerState::Play(int frequency_hz, Nanoseconds start, Nanoseconds duration) {
  {
    const std::lock_guard lock(mutex_);
    if (silent_) {
      return;
    }
    if (!playing_) {
      const Nanoseconds now = clock_.Now();
      waiting_since_ = waiting_since_.value_or(now);
      GiveUpWhenNoAnswer(now);
      if (silent_) {
        return;
      }
    }
    try {
      track_.Play(frequency_hz, start, duration);
    } catch (const std::bad_alloc&) {
      return;  // a tone is not worth stopping the game for
    }
  }
  changed_.notify_all();
}

void SpeakerState::StopAt(Nanoseconds time) {
  const std::lock_guard lock(mutex_);
  track_.StopAt(time);
}

void SpeakerState::Silence() {
  const std::lock_guard lock(mutex_);
  track_.Silence();
}

std::optional<std::string> SpeakerState::Problem() {
  std::unique_lock lock(mutex_);
  WaitForOpening(lock);
  PlayOut(lock);
  if (!silent_) {
    return std::nullopt;
  }
  // When even the reason found no memory, the line says only this.
  return problem_.empty() ? "no sound" : problem_;
}

// A sound asked for waits for the device to open: the outcome, within the
// bound of a device that does not answer.
void SpeakerState::WaitForOpening(std::unique_lock<std::mutex>& lock) {
  while (waiting_since_ && !silent_) {
    GiveUpWhenNoAnswer(clock_.Now());
    if (!silent_) {
      WaitUntil(lock, *waiting_since_ + kNoAnswerLimit);
    }
  }
}

// The end of the program: what was asked for is heard first, as far as the
// device plays it within the bound. A device that took its blocks too
// slowly for that (a machine that stalled its sound, or one that takes no
// block at all) has the end cut the last sounds, and that is said.
void SpeakerState::PlayOut(std::unique_lock<std::mutex>& lock) {
  if (!playing_ || silent_) {
    return;
  }
  const Nanoseconds by = PlayOutBy();
  while (playing_ && !silent_ && !track_.finished() && clock_.Now() < by) {
    WaitUntil(lock, by);
  }
  if (playing_ && !silent_ &&
      (!track_.finished() || track_.finished_at() + kHeardAfterRendering > by)) {
    GoSilent(kLastSoundsNotPlayed);
  }
  // Whether the device was lost meanwhile, the speaker's thread looks once
  // more.
  const int look = ++looks_asked_;
  changed_.notify_all();
  const Nanoseconds look_by = clock_.Now() + kCloseLimit;
  while (playing_ && !silent_ && looks_done_ < look && clock_.Now() < look_by) {
    WaitUntil(lock, look_by);
  }
}

Nanoseconds SpeakerState::PlayOutBy() {
  if (!play_out_by_) {
    play_out_by_ = clock_.Now() + kPlayOutLimit;
  }
  return *play_out_by_;
}

void SpeakerState::NoThread(const char* why) {
  const std::lock_guard lock(mutex_);
  GoSilent("no sound: ", why);
  thread_done_ = true;
}

bool SpeakerState::End() {
  std::unique_lock lock(mutex_);
  ending_ = true;
  const Nanoseconds give_up = PlayOutBy() + kCloseLimit;
  changed_.notify_all();
  while (!thread_done_ && clock_.Now() < give_up) {
    WaitUntil(lock, give_up);
  }
  thread_left_behind_ = !thread_done_;
  return thread_done_;
}

void SpeakerState::Run() {
  std::unique_ptr<SdlAudio> audio;
  std::unique_lock lock(mutex_);
  // Whatever goes wrong here (SDL's failure, no memory) leaves the game
  // silent, with a reason; nothing may escape the thread.
  try {
    while (WaitForSound(lock) && PlayThroughDevice(lock, audio)) {
    }
  } catch (const std::exception& error) {
    if (!lock.owns_lock()) {
      lock.lock();
    }
    GoSilent("sound stopped: ", error.what());
  }
  // Letting SDL's audio go talks to the sound server too: within the end's
  // bound, or left with the thread.
  lock.unlock();
  audio.reset();
  lock.lock();
  thread_done_ = true;
  changed_.notify_all();
}

// With the device closed: until there is something to hear, or the end.
bool SpeakerState::WaitForSound(std::unique_lock<std::mutex>& lock) {
  while (!ending_ && !silent_ && track_.finished()) {
    // A sound silenced, or of no length, before the device opened for it
    // leaves nothing to open it for: the end waits for no opening.
    if (waiting_since_) {
      waiting_since_.reset();
      changed_.notify_all();
    }
    changed_.wait(lock);
  }
  if (silent_ || thread_left_behind_ || track_.finished()) {
    return false;
  }
  return !ending_ || clock_.Now() < *play_out_by_;
}

// Opens the device (SDL too, the first time), plays until nothing is left
// to hear, and closes it. False when the speaker is silent from now on.
bool SpeakerState::PlayThroughDevice(std::unique_lock<std::mutex>& lock,
                                     std::unique_ptr<SdlAudio>& audio) {
  lock.unlock();
  std::string problem;
  if (!audio) {
    Expected<std::unique_ptr<SdlAudio>> started = SdlAudio::Start();
    if (started) {
      audio = std::move(*started);
    } else {
      problem = started.problem().line;
    }
  }
  std::unique_ptr<SdlAudioDevice> device;
  if (audio) {
    Expected<std::unique_ptr<SdlAudioDevice>> opened = audio->Open(&Render, this);
    if (opened) {
      device = std::move(*opened);
    } else {
      problem = opened.problem().line;
    }
  }
  lock.lock();
  if (!device || silent_ || thread_left_behind_) {
    // Gone while it opened, or given up on for taking too long.
    GoSilent(heard_before_ ? kStoppedWorking : problem);
    lock.unlock();
    device.reset();
    lock.lock();
    return false;
  }
  playing_ = true;
  heard_before_ = true;
  waiting_since_.reset();
  last_block_at_ = clock_.Now();
  changed_.notify_all();
  RunDevice(lock, *device);
  playing_ = false;
  closing_ = true;
  lock.unlock();
  device.reset();
  lock.lock();
  closing_ = false;
  track_.DeviceStopped();
  return !silent_ && !thread_left_behind_;
}

// While the device is open: until everything asked for has been heard and
// the device has stayed open a while for the next sound, or the end allows
// no more waiting, or the device went away or stopped taking blocks.
void SpeakerState::RunDevice(std::unique_lock<std::mutex>& lock, const SdlAudioDevice& device) {
  while (!thread_left_behind_ && !silent_) {
    const Nanoseconds now = clock_.Now();
    const Nanoseconds end = ending_ ? *play_out_by_ : Nanoseconds::max();
    if (now >= end) {
      return;
    }
    Nanoseconds wake = end;
    if (track_.finished()) {
      const Nanoseconds stop = track_.finished_at() + kHeardAfterRendering +
                               (ending_ ? Nanoseconds{0} : kKeepOpenAfterSound);
      if (now >= stop) {
        return;
      }
      wake = std::min(stop, end);
    } else if (now - last_block_at_ >= kNoAnswerLimit) {
      GoSilent(kStoppedAnswering);
      return;
    } else {
      wake = std::min(last_block_at_ + kNoAnswerLimit, end);
    }
    WaitUntil(lock, wake);
    if (thread_left_behind_) {
      return;
    }
    // A lost device goes on asking for blocks, so only SDL can tell; it is
    // asked at every wake-up (a tone, the end of a sound, the end of the
    // game), not on a timer that would take the lock SDL's audio thread
    // needs.
    const int answering = looks_asked_;
    lock.unlock();
    const bool lost = device.lost();
    lock.lock();
    looks_done_ = answering;
    changed_.notify_all();
    if (lost) {
      // Unplugged, or the sound server went away.
      GoSilent(kStoppedWorking);
    }
  }
}

void SpeakerState::Render(void* self, std::span<std::int16_t> block) {
  static_cast<SpeakerState*>(self)->RenderBlock(block);
}

void SpeakerState::RenderBlock(std::span<std::int16_t> block) {
  bool finished = false;
  {
    const std::lock_guard lock(mutex_);
    if (closing_ || thread_left_behind_) {
      std::fill(block.begin(), block.end(), std::int16_t{0});
      return;
    }
    const Nanoseconds now = clock_.Now();
    last_block_at_ = now;
    const bool finished_before = track_.finished();
    try {
      track_.Render(block, now);
    } catch (const std::bad_alloc&) {
      std::fill(block.begin(), block.end(), std::int16_t{0});
      track_.Silence();
    }
    finished = track_.finished() && !finished_before;
  }
  if (finished) {
    changed_.notify_all();
  }
}

void SpeakerState::WaitUntil(std::unique_lock<std::mutex>& lock, Nanoseconds time) {
  const Nanoseconds left = time - clock_.Now();
  if (left > Nanoseconds{0}) {
    changed_.wait_for(lock, left);
  }
}

void SpeakerState::GoSilent(std::string_view why, std::string_view detail) {
  if (problem_.empty()) {
    try {
      problem_ = std::string(why) + std::string(detail);
    } catch (...) {
      problem_.clear();
    }
  }
  silent_ = true;
  waiting_since_.reset();
  track_.Silence();
  changed_.notify_all();
}

void SpeakerState::GiveUpWhenNoAnswer(Nanoseconds now) {
  if (waiting_since_ && now - *waiting_since_ >= kNoAnswerLimit) {
    GoSilent(heard_before_ ? kStoppedAnswering : kNoAnswer);
  }
}

}  // namespace eir
