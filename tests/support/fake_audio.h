#pragma once
// A sound device for the speaker's tests, in place of SDL's: it asks for a
// block of 5 ms every 5 ms on a thread of its own, keeps what it was given,
// and does what a test makes it do: fail to start or to open, keep the
// speaker waiting, go away, stop asking for blocks.

#include <cstdint>
#include <memory>
#include <vector>

#include "console/sound/audio_device.h"

namespace eir::testing {

class FakeAudio {
 public:
  enum class Answer { kWorks, kFails, kNever };
  explicit FakeAudio(Answer start = Answer::kWorks, Answer open = Answer::kWorks);
  // Lets a speaker's thread that still waits on it go.
  ~FakeAudio();
  FakeAudio(const FakeAudio&) = delete;
  FakeAudio& operator=(const FakeAudio&) = delete;

  // For the speaker: its start of this audio.
  StartAudio Starter() const;

  // The open device goes away: it says it is lost, and goes on asking for
  // blocks.
  void Lose();
  // The open device stops asking for blocks.
  void Stall();

  // Waits (20 s at most) until the device has opened, or closed, `count`
  // times in all.
  bool WaitForOpenings(int count) const;
  bool WaitForClosings(int count) const;
  int openings() const;
  // Every block rendered, one after another.
  std::vector<std::int16_t> Samples() const;

  static constexpr int kBlockSamples = 240;

  // What the speaker's start and its devices keep too: a thread left
  // inside one may return after the test has gone.
  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
};

}  // namespace eir::testing
