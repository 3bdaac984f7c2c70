#pragma once
// The speaker's sound as samples: a square wave, one tone at a time, each
// over an exact range of samples. Pure: the device only asks it for the
// next block.

#include <algorithm>
#include <cstdint>
#include <deque>
#include <span>

namespace eir {

class SquareWaveSynth {
 public:
  explicit SquareWaveSynth(int sample_rate);

  // Sounds `frequency_hz` (0: nothing) over samples [begin, end). Tones
  // come in order; one that would begin before the end of the tone before
  // it, or before the samples already rendered, begins there instead, and
  // keeps its end.
  void Add(int frequency_hz, std::int64_t begin, std::int64_t end);
  // Nothing sounds from `sample` on: later tones are dropped, one that
  // runs past it is cut there.
  void EndAt(std::int64_t sample);
  // Drops every tone; what sounds fades out within the ramp.
  void Silence();
  // The next samples, advancing the position.
  void Render(std::span<std::int16_t> out);

  std::int64_t position() const { return position_; }
  // Where the last tone added ends; the position when none is to come.
  std::int64_t end() const {
    return segments_.empty() ? position_ : std::max(position_, segments_.back().end);
  }
  // The device stopped playing: what sounded has ended, with no fade left
  // to render.
  void Stopped() { gain_ = 0; }
  // Everything added has been rendered (the fade of its end included).
  bool finished() const {
    return (segments_.empty() || segments_.back().end <= position_) && gain_ == 0;
  }
  int sample_rate() const { return sample_rate_; }

  // A moderate level: the square timbre without the full-scale harshness.
  static constexpr double kAmplitude = 0.25 * 32767;

 private:
  struct Segment {
    int frequency_hz = 0;
    std::int64_t begin = 0;
    std::int64_t end = 0;
  };

  int sample_rate_;
  double ramp_step_;  // gain change per sample: 1 ms from silence to full
  std::deque<Segment> segments_;
  std::int64_t position_ = 0;
  int frequency_hz_ = 0;  // of the sound now, kept while it fades out
  double phase_ = 0;      // 0..1, continuous across tones
  double gain_ = 0;
};

}  // namespace eir
