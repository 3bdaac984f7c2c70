#pragma once
// The console's tones on their way to a sound device: placed on the
// device's samples at one fixed delay behind the console's clock, so that
// each lasts exactly its duration and back-to-back tones join.
//
// A device renders in blocks, on its own thread, and plays what it renders
// without a break for as long as it runs. So the first block after the
// device starts fixes where the console's clock stands on its samples, and
// every later sample follows from that at the sample rate. Not thread-safe:
// one thread at a time owns it.

#include <cstdint>
#include <deque>
#include <span>

#include "console/clock.h"
#include "console/tones/square_wave.h"

namespace eir {

class ToneTrack {
 public:
  // The first block that a device renders after it starts stands `lag`
  // behind the console's clock.
  ToneTrack(int sample_rate, Nanoseconds lag);

  // A tone from `start` for `duration` on the console's clock. One whose
  // start has been rendered already (the console was later than the lag)
  // begins at the next sample and moves what follows by as much, so that it
  // keeps its length.
  void Play(int frequency_hz, Nanoseconds start, Nanoseconds duration);
  // Nothing asked for so far sounds from `time` on.
  void StopAt(Nanoseconds time);
  // Drops every tone; what sounds fades out within a millisecond.
  void Silence();

  // The device has stopped: the block it renders when it starts again
  // fixes the clock afresh.
  void DeviceStopped() {
    anchored_ = false;
    synth_.Stopped();
  }
  // The next block, rendered at `now` on the console's clock.
  void Render(std::span<std::int16_t> out, Nanoseconds now);

  // For a device that is handed its samples ahead of time rather than
  // asking for each block as it plays: how many samples from those rendered
  // so far reach the end of the last tone asked for, with the tones placed
  // as a block rendered at `now` would place them. Rendering exactly these
  // lets a tone that follows at once join without a gap; the fade after the
  // last one is then the device's.
  std::int64_t SamplesToEnd(Nanoseconds now);
  // The moment on the console's clock that the next sample rendered stands
  // for; only while the device runs.
  Nanoseconds RenderedUntil() const;

  // Everything asked for has been rendered.
  bool finished() const { return waiting_.empty() && synth_.finished(); }
  // When the block that finished it was rendered, on the console's clock.
  Nanoseconds finished_at() const { return finished_at_; }
  int sample_rate() const { return synth_.sample_rate(); }

 private:
  struct Tone {
    int frequency_hz = 0;
    Nanoseconds start{0};
    Nanoseconds end{0};
  };

  std::int64_t SampleAt(Nanoseconds time) const;
  // The first block after a start fixes where the clock stands.
  void AnchorIfStarting(Nanoseconds now);
  void HandOverWaitingTones();

  Nanoseconds lag_;
  SquareWaveSynth synth_;
  // Asked for, not yet placed on the samples: until the first block after
  // a start, the samples have no time.
  std::deque<Tone> waiting_;
  bool anchored_ = false;
  std::int64_t anchor_sample_ = 0;
  Nanoseconds anchor_time_{0};
  Nanoseconds finished_at_{0};
};

}  // namespace eir
