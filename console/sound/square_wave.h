#pragma once
// The speaker's sound as samples: a square wave, one tone at a time, each
// for an exact number of samples. Pure: the audio device only asks it for
// the next block.

#include <cstdint>
#include <deque>
#include <span>

namespace eir {

class SquareWaveSynth {
 public:
  explicit SquareWaveSynth(int sample_rate);

  // Plays a tone (frequency 0: silence) from `earliest_sample` on, or
  // right after the tone before it when that ends later or less than a
  // moment earlier: tones asked for back to back sound as one. Returns
  // where the tone begins.
  std::int64_t Schedule(int frequency_hz, std::int64_t length_samples,
                        std::int64_t earliest_sample);
  // Drops every tone; what sounds fades out within the ramp.
  void Silence();
  // The next samples, advancing the position.
  void Render(std::span<std::int16_t> out);

  std::int64_t position() const { return position_; }
  std::int64_t scheduled_end() const { return scheduled_end_; }
  int sample_rate() const { return sample_rate_; }
  // Position of the first sample of the most recently begun tone, or -1.
  std::int64_t last_tone_began_at() const { return last_tone_began_at_; }

  // A moderate level: the square timbre without the full-scale harshness.
  static constexpr double kAmplitude = 0.25 * 32767;

 private:
  struct Segment {
    int frequency_hz = 0;
    std::int64_t start = 0;
    std::int64_t end = 0;
  };

  int sample_rate_;
  std::int64_t join_samples_;  // how late a tone may be asked for and still join
  double ramp_step_;           // gain change per sample: 1 ms from silence to full
  std::deque<Segment> segments_;
  std::int64_t position_ = 0;
  std::int64_t scheduled_end_ = 0;
  bool can_join_ = false;  // a tone was scheduled since the start or the last silence
  std::int64_t last_tone_began_at_ = -1;
  int frequency_hz_ = 0;  // of the sound now, kept while it fades out
  double phase_ = 0;      // 0..1, continuous across tones
  double gain_ = 0;
};

}  // namespace eir
